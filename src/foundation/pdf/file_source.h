// An input PDF as the PDF library reads it: positioned reads through a block
// cache. The library's tokenizer moves back and forth by a few bytes for
// nearly every token; here a move is an assignment, where a stdio stream
// would make a system call and drop its buffer each time. The file may
// shrink while it is read: reads past its end return nothing, never fault,
// and changed() tells the caller.
#pragma once

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
#include <qpdf/InputSource.hh>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace pdf_detail {

class QPDF_DLL_CLASS file_source : public InputSource {
public:
    // Takes `fd`, an open regular file; closes it when destroyed.
    file_source(int fd, std::string name);
    ~file_source() override;
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return name_; }
    qpdf_offset_t tell() override { return pos_; }
    // Throws std::runtime_error for a position before the start.
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { pos_ = 0; }
    size_t read(char* buffer, size_t length) override; // throws std::runtime_error on a read error
    void unreadCh(char) override {
        if (pos_ > 0) --pos_;
    }

    int descriptor() const { return fd_; }
    // Whether the file is no longer what it was when opened: a read came up
    // short of the size it had then, or its size or modification time differs
    // now. Once true, stays true.
    bool changed();

    // The cache: a few blocks, so that reading objects from two parts of the
    // file in turn (pages and their contents) does not read either again.
    static constexpr size_t block_size = 16 * 1024, blocks = 8;

private:
    struct block {
        qpdf_offset_t start = -1;
        size_t length = 0;
        unsigned long long used = 0; // when last used, for choosing one to reuse
        std::vector<char> data;
    };
    // The block holding the byte at pos_, read if need be; nullptr at the end of the file.
    const block* at_pos();

    // Records a read of `got` bytes at `at` that asked for `wanted`.
    void check_read(qpdf_offset_t at, size_t wanted, size_t got);

    int fd_;
    std::string name_;
    qpdf_offset_t size_ = 0; // when opened
    struct timespec modified_ {};
    bool changed_ = false;
    qpdf_offset_t pos_ = 0;
    block cache_[blocks];
    size_t last_ = 0;
    unsigned long long clock_ = 0;
};

} // namespace pdf_detail
