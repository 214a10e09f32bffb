// The presets file: any bytes, read from a real file as at start-up. Each name
// list must stay as long as its record list.
#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/presets_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The file the bytes go through, in TMPDIR, removed when the input is done:
// libFuzzer ends its runs by paths that run no cleanup of ours.
struct input_file {
    std::string path =
        (std::filesystem::temp_directory_path() / ("presets_fuzz_" + std::to_string(::getpid()) + ".txt"))
            .string();
    ~input_file() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static scripted_dialogs quiet;
    const input_file file;
    const std::string& path = file.path;
    install_dialog_handler(&quiet);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Module1::defaults_folder = path;
    Module1::scan_defaults();
    if (Module1::default_group_name.size() != Module1::default_group_val.size() ||
        Module1::default_plate_name.size() != Module1::default_plate_val.size())
        __builtin_trap();
    for (const std::string& n : Module1::default_group_name)
        if (n.empty() || n.find(':') != std::string::npos) __builtin_trap();
    // The exported form goes through the same reader behind its header.
    if (const auto p = presets_file::parse_export(std::string(reinterpret_cast<const char*>(data), size)))
        if (p->sheet_names.size() != p->sheet_records.size() ||
            p->plate_names.size() != p->plate_records.size())
            __builtin_trap();
    quiet.messages.clear();
    return 0;
}
