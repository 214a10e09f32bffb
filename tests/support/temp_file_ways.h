// The two ways the writers make their temporary output file: without a name
// where the file system allows, and under a temporary name where it does
// not. A test that holds for both runs under each; `use` sets one until the
// end of its scope.
#pragma once

#include <string>

namespace test_support {

struct temp_file_way {
    const char* label;
    bool unnamed;
};
extern const temp_file_way temp_file_ways[2];

// Makes the writers open files without a name with `opener`, for the life of
// the object.
class unnamed_opener {
public:
    explicit unnamed_opener(int (*opener)(const char* folder));
    ~unnamed_opener();
    unnamed_opener(const unnamed_opener&) = delete;
    unnamed_opener& operator=(const unnamed_opener&) = delete;

private:
    int (*saved_)(const char*);
};

// The writers make their files `way`, for the life of the object.
class use_temp_file_way {
public:
    explicit use_temp_file_way(const temp_file_way& way);

private:
    unnamed_opener opener_;
};

} // namespace test_support
