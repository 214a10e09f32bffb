#define POINTERHOLDER_TRANSITION 4
#include "support/engine_fixtures.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>

#include "support/pdf_fixtures.h"

extern char** environ;

namespace test_support {

std::vector<placed_copy> placed_copies(const content_ops& ops, double w, double h) {
    std::vector<placed_copy> out;
    for (const placement& p : ops.placements) {
        placed_copy c;
        c.name = p.name;
        const double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
        c.left = c.bottom = 1e300;
        c.right = c.top = -1e300;
        for (int k = 0; k < 4; ++k) {
            const auto q = p.ctm.apply(xs[k], ys[k]);
            c.left = std::min(c.left, q[0]);
            c.right = std::max(c.right, q[0]);
            c.bottom = std::min(c.bottom, q[1]);
            c.top = std::max(c.top, q[1]);
        }
        const double deg = std::atan2(p.ctm.b, p.ctm.a) * 180 / M_PI;
        c.turn = (static_cast<int>(std::lround(deg)) % 360 + 360) % 360;
        out.push_back(c);
    }
    return out;
}

int form_xobject_count(const std::string& path) {
    QPDF pdf;
    pdf.processFile(path.c_str());
    int n = 0;
    for (QPDFObjectHandle& o : pdf.getAllObjects()) {
        if (o.isStream() && o.getDict().getKey("/Subtype").isNameAndEquals("/Form")) ++n;
    }
    return n;
}

program_result run_program(const std::string& program, const std::vector<std::string>& args) {
    temp_folder dir;
    const std::string out_path = dir.file("out"), err_path = dir.file("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    waitpid(pid, &status, 0);
    program_result r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    return r;
}

void blocking_observer::yield() {
    if (!std::filesystem::exists(target)) {
        std::filesystem::create_directory(target);
        write_file(target + "/keep", "x");
    }
}

} // namespace test_support
