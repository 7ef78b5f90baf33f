// Fuzz target for the shortcut (".lnk") reader.
#include "platform/text_codec.h"
#include "settings/shell_link.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that any read past its end is caught.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const quivet::ShortcutTarget target = quivet::ParseShellLink(bytes);
    if (!quivet::IsValidUtf8(target.targetPath) || !quivet::IsValidUtf8(target.workingDirectory) ||
        !quivet::IsValidUtf8(target.arguments)) {
        __builtin_trap();
    }
    return 0;
}
