#include "support/temp_file_ways.h"

#include "foundation/pdf/temp_file_guard.h"

#include <cerrno>

namespace test_support {

namespace {

// A file system that makes no file without a name, as the system says it.
int no_unnamed_files(const char*) {
    errno = EOPNOTSUPP;
    return -1;
}

} // namespace

const temp_file_way temp_file_ways[2] = {{"without a name", true}, {"under a temporary name", false}};

unnamed_opener::unnamed_opener(int (*opener)(const char*)) : saved_(pdf_detail::open_unnamed_file) {
    if (opener) pdf_detail::open_unnamed_file = opener;
}

unnamed_opener::~unnamed_opener() { pdf_detail::open_unnamed_file = saved_; }

use_temp_file_way::use_temp_file_way(const temp_file_way& way)
    : opener_(way.unnamed ? nullptr : no_unnamed_files) {}

} // namespace test_support
