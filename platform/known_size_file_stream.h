#pragma once
// A file stream that asks the system for the file's size only when reading has reached
// the size it knew, instead of at every question; the first size is the one the system
// gave when the file was opened. A file of a few KiB is then hashed with one size
// question instead of five, which counts when many small files are hashed. A file that
// grows is still read to its new end; one that shrinks below the known size fails with a
// short read.

#include "platform/file_stream.h"

class TKnownSizeFileStream : public TFileStream {
public:
    explicit TKnownSizeFileStream(const std::string& path)
        : TFileStream(path), knownSize_(SizeWhenOpened()) {}
    TKnownSizeFileStream(int folder, const std::string& name)
        : TKnownSizeFileStream(folder, name, name) {}
    // shown: the path in the message when the file cannot be opened.
    TKnownSizeFileStream(int folder, const std::string& name, const std::string& shown)
        : TFileStream(folder, name, shown), knownSize_(SizeWhenOpened()) {}
    TKnownSizeFileStream(int folder, const std::string& name, const std::string& shown,
                         TListedRegular listed)
        : TFileStream(folder, name, shown, listed), knownSize_(SizeWhenOpened()) {}

    std::int64_t Size() override {
        if (Position() >= knownSize_ && Position() != askedAt_) {
            knownSize_ = TFileStream::Size();
            askedAt_ = Position();
        }
        return knownSize_;
    }

private:
    std::int64_t knownSize_;
    std::int64_t askedAt_ = 0; // the position at which the size was last learnt
};
