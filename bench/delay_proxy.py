"""A TCP proxy on the loopback that holds every chunk of data for half a given round trip in each direction, so
that a request and its answer cost the round trip on top of the loopback's own, as on a network. Chunks keep
their order and do not wait for each other: many requests in flight overlap as they would on a real link.

    python3 delay_proxy.py LISTEN_PORT TARGET_PORT ROUND_TRIP_MICROSECONDS
    python3 delay_proxy.py --measure ROUND_TRIP_MICROSECONDS   (prints the median round trip of an echo through it, in us)

The event loop waits with select(), whose timeout is kept to the microsecond; epoll's would be rounded up to
whole milliseconds, which would make a 1 ms round trip cost 2.
"""
import asyncio
import ctypes
import selectors
import statistics
import sys
import time

CHUNK = 256 * 1024
PR_SET_TIMERSLACK = 29


async def _carry(reader, writer, delay):
    """Copies reader to writer, each chunk written `delay` seconds after it arrived. The writes are timer
    callbacks rather than a task that sleeps: one wake-up per chunk keeps the wait close to `delay`."""
    loop = asyncio.get_running_loop()
    last = 0.0

    def send(data):
        if writer.is_closing():
            return
        try:
            if data:
                writer.write(data)
            elif writer.can_write_eof():
                writer.write_eof()
        except OSError:
            writer.close()  # the other side is gone: so is this connection

    try:
        while True:
            data = await reader.read(CHUNK)
            # Strictly later than the chunk before, so that the timers fire in the chunks' order.
            last = max(loop.time() + delay, last + 1e-9)
            loop.call_at(last, send, data)
            if not data:
                return
            if writer.transport.get_write_buffer_size() > 16 * CHUNK:
                await writer.drain()
    except (ConnectionError, OSError):
        pass


async def _serve_connection(client_reader, client_writer, target_port, delay):
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(_carry(client_reader, server_writer, delay), _carry(server_reader, client_writer, delay))
    for writer in (client_writer, server_writer):
        writer.close()


async def serve(listen_port, target_port, round_trip_us, ready=None):
    delay = round_trip_us / 2e6
    server = await asyncio.start_server(lambda r, w: _serve_connection(r, w, target_port, delay), "127.0.0.1",
                                        listen_port)
    if ready is not None:
        ready.set_result(server.sockets[0].getsockname()[1])
    async with server:
        await server.serve_forever()


async def _measure(round_trip_us, exchanges=200):
    """Median round trip of one small message through the proxy to an echo server, in microseconds."""

    async def echo(reader, writer):
        while data := await reader.read(CHUNK):
            writer.write(data)
            await writer.drain()
        writer.close()

    echo_server = await asyncio.start_server(echo, "127.0.0.1", 0)
    ready = asyncio.get_running_loop().create_future()
    proxy = asyncio.ensure_future(serve(0, echo_server.sockets[0].getsockname()[1], round_trip_us, ready))
    reader, writer = await asyncio.open_connection("127.0.0.1", await ready)
    trips = []
    for _ in range(exchanges):
        start = time.perf_counter()
        writer.write(b"x")
        await writer.drain()
        await reader.readexactly(1)
        trips.append((time.perf_counter() - start) * 1e6)
    # Ending the exchange lets the echo and the proxy's connection finish before the loop stops.
    writer.write_eof()
    await reader.read()
    writer.close()
    echo_server.close()
    return statistics.median(trips)


def _run(coroutine):
    # The kernel may wake a sleeper up to 50 us late to batch wake-ups; asked for 1 ns, it keeps to the timer.
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0)
    loop = asyncio.SelectorEventLoop(selectors.SelectSelector())
    try:
        return loop.run_until_complete(coroutine)
    finally:
        pending = asyncio.all_tasks(loop)
        for task in pending:
            task.cancel()
        loop.run_until_complete(asyncio.gather(*pending, return_exceptions=True))
        loop.close()


def main(argv):
    if len(argv) == 2 and argv[0] == "--measure":
        print(f"{_run(_measure(int(argv[1]))):.0f}")
        return 0
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        _run(serve(int(argv[0]), int(argv[1]), int(argv[2])))
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
