/*
 * Serves reads of an open file descriptor, which it owns and closes, through a small cache of
 * aligned blocks, and notices when the file changes under it. The constructor records the file's
 * size and modification time, and changed() compares them with fstat's. check_read marks the file
 * changed when a read returns a count other than what the recorded size allows. seek only moves
 * pos_; read and findAndSkipNextEOL go through at_pos, which finds or loads the block holding pos_
 * and evicts the least recently used one.
 */
#include "foundation/pdf/file_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace pdf_detail {

file_source::file_source(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        size_ = st.st_size;
        modified_ = st.st_mtim;
    }
}

// changed_ is sticky: once set, fstat is not called again.
bool file_source::changed() {
    struct stat st {};
    if (!changed_ && ::fstat(fd_, &st) == 0)
        changed_ = st.st_size != size_ || st.st_mtim.tv_sec != modified_.tv_sec ||
                   st.st_mtim.tv_nsec != modified_.tv_nsec;
    return changed_;
}

void file_source::check_read(qpdf_offset_t at, size_t wanted, size_t got) {
    // E.g. with a recorded size of 1000, a read of 4096 bytes at 900 must give exactly 100; fewer
    // or more means the file has changed.
    const qpdf_offset_t there = at < size_ ? size_ - at : 0; // bytes the file had from `at`
    if (got != std::min(wanted, static_cast<size_t>(there))) changed_ = true;
}

file_source::~file_source() { ::close(fd_); }

void file_source::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t base = 0;
    if (whence == SEEK_CUR) {
        base = pos_;
    } else if (whence == SEEK_END) {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
        base = end;
    }
    // base is never negative: only a sum past the offsets' range can overflow
    if (offset < 0 ? offset < -base : offset > std::numeric_limits<qpdf_offset_t>::max() - base)
        throw std::runtime_error(
            name_ + (offset < 0 ? ": seek before the start of the file" : ": seek past the largest offset"));
    // A position past the end is allowed; reads there then give nothing.
    pos_ = base + offset;
}

const file_source::block* file_source::at_pos() {
    // The block start is pos_ rounded down to a block boundary, e.g. were blocks 4096 bytes, pos_
    // 10000 would give 8192.
    const qpdf_offset_t start = pos_ - pos_ % static_cast<qpdf_offset_t>(block_size);
    block* found = &cache_[last_];
    // The block used last is checked first, so sequential reads skip the search.
    if (found->start != start) {
        found = nullptr;
        for (block& b : cache_)
            if (b.start == start) found = &b;
        if (!found) {
            found = &cache_[0];
            for (block& b : cache_)
                if (b.used < found->used) found = &b;
            found->data.resize(block_size);
            // Marked unused until the read succeeds, so a pread that throws leaves no block
            // claiming stale data for `start`.
            found->start = -1;
            ssize_t got;
            do {
                got = ::pread(fd_, found->data.data(), block_size, static_cast<off_t>(start));
            } while (got < 0 && errno == EINTR);
            if (got < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
            check_read(start, block_size, static_cast<size_t>(got));
            found->start = start;
            found->length = static_cast<size_t>(got);
        }
        last_ = static_cast<size_t>(found - cache_);
    }
    found->used = ++clock_;
    // Null when pos_ lies at or past the bytes the block holds, which happens only at the end of
    // the file.
    return pos_ - start < static_cast<qpdf_offset_t>(found->length) ? found : nullptr;
}

size_t file_source::read(char* buffer, size_t length) {
    last_offset = pos_;
    size_t done = 0;
    while (done < length) {
        // Reads of four blocks or more skip the cache, so they evict nothing.
        if (length - done >= 4 * block_size) {
            // A long read goes straight to the caller's buffer.
            ssize_t got = ::pread(fd_, buffer + done, length - done, static_cast<off_t>(pos_));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw std::runtime_error(name_ + ": " + std::strerror(errno));
            if (got == 0) { // the end; one read may give less than asked before it
                // A zero read flags a change if the recorded size says bytes should still be
                // there.
                check_read(pos_, length - done, 0);
                break;
            }
            done += static_cast<size_t>(got);
            pos_ += got;
            continue;
        }
        const block* b = at_pos();
        // The end of the file: the count copied so far is returned.
        if (!b) break;
        const size_t from = static_cast<size_t>(pos_ - b->start);
        const size_t n = std::min(b->length - from, length - done);
        std::memcpy(buffer + done, b->data.data() + from, n);
        done += n;
        pos_ += static_cast<qpdf_offset_t>(n);
    }
    return done;
}

// Moves past the next end of line (CR, LF or a run of them) and gives the
// offset of its first character; at the end of the file gives that offset.
qpdf_offset_t file_source::findAndSkipNextEOL() {
    for (;;) {
        const block* b = at_pos();
        if (!b) return pos_;
        const char* start = b->data.data() + (pos_ - b->start);
        const char* end = b->data.data() + b->length;
        const char* p = std::find_if(start, end, [](char c) { return c == '\r' || c == '\n'; });
        pos_ += p - start;
        // The block ended without a line end, so the scan goes on in the next block.
        if (p == end) continue;
        const qpdf_offset_t eol = pos_;
        ++pos_;
        // A run of CR and LF characters is skipped even when it crosses a block boundary.
        for (;;) {
            b = at_pos();
            if (!b) return eol;
            const char c = b->data[static_cast<size_t>(pos_ - b->start)];
            if (c != '\r' && c != '\n') return eol;
            ++pos_;
        }
    }
}

} // namespace pdf_detail
