"""A TCP proxy on the loopback that holds every chunk of data for half a given round trip in each direction, so
that a request and its answer cost the round trip on top of the loopback's own, as on a network. Chunks keep
their order and do not wait for each other: many requests in flight overlap as they would on a real link.

    python3 delay_proxy.py LISTEN_PORT TARGET_PORT ROUND_TRIP_MICROSECONDS
    python3 delay_proxy.py --measure ROUND_TRIP_MICROSECONDS
The second prints the median round trip, in microseconds, of one byte through the proxy to an echo and back.

The event loop waits with select(), whose timeout is kept to the microsecond; epoll's would be rounded up to
whole milliseconds, which would make a 1 ms round trip cost 2.
"""
import asyncio
import collections
import ctypes
import selectors
import statistics
import sys
import time

CHUNK = 256 * 1024
PR_SET_TIMERSLACK = 29


class _Direction:
    """The data one side sent, written to the other side `delay` seconds after it arrived. One timer per
    direction, for the oldest chunk; chunks due by then go out in one write."""

    def __init__(self, loop, delay):
        self._loop = loop
        self._delay = delay
        self._queue = collections.deque()  # (due, data): b"" when the sender is done, None when it is gone
        self._timer = None
        self.target = None  # the transport written to

    def push(self, data):
        self._queue.append((self._loop.time() + self._delay, data))
        if self._timer is None:
            self._timer = self._loop.call_at(self._queue[0][0], self._flush)

    def _flush(self):
        self._timer = None
        now = self._loop.time()
        ready = []
        while self._queue and self._queue[0][0] <= now:
            ready.append(self._queue.popleft()[1])
        if not self.target.is_closing():
            self.target.write(b"".join(data for data in ready if data))
            if None in ready:
                self.target.close()  # once what it sent is written
            elif b"" in ready and self.target.can_write_eof():
                self.target.write_eof()
        if self._queue:
            self._timer = self._loop.call_at(self._queue[0][0], self._flush)


class _Side(asyncio.Protocol):
    """One end of a proxied connection: what it receives goes to the other end through `outgoing`."""

    def __init__(self, outgoing):
        self.outgoing = outgoing
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def data_received(self, data):
        self.outgoing.push(data)

    def eof_received(self):
        self.outgoing.push(b"")
        return True  # the other direction may still carry data

    def connection_lost(self, exc):
        self.outgoing.push(None)


def _client_side(loop, target_port, delay):
    """The side a client connects to; it reads nothing until the connection to the target is made."""
    upstream, downstream = _Direction(loop, delay), _Direction(loop, delay)
    client = _Side(upstream)

    async def connect():
        try:
            transport, _ = await loop.create_connection(lambda: _Side(downstream), "127.0.0.1", target_port)
        except OSError:
            client.transport.close()
            return
        upstream.target, downstream.target = transport, client.transport
        client.transport.resume_reading()

    def made(transport):
        _Side.connection_made(client, transport)
        transport.pause_reading()
        loop.create_task(connect())

    client.connection_made = made
    return client


async def serve(listen_port, target_port, round_trip_us, ready=None):
    loop = asyncio.get_running_loop()
    delay = round_trip_us / 2e6
    server = await loop.create_server(lambda: _client_side(loop, target_port, delay), "127.0.0.1", listen_port)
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
    proxy.cancel()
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
        if pending:
            loop.run_until_complete(asyncio.wait(pending))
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
