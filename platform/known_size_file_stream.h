#pragma once
// A file stream that asks the system for the file's size only when reading has reached
// the size it knew, instead of at every question: a file of a few KiB is then hashed with
// two size questions instead of five, which counts when many small files are hashed. A
// file that grows is still read to its new end; one that shrinks below the known size
// fails with a short read.

#include "platform/file_stream.h"

class TKnownSizeFileStream : public TFileStream {
public:
    using TFileStream::TFileStream;

    std::int64_t Size() override {
        if (!known_ || (Position() >= knownSize_ && Position() != askedAt_)) {
            knownSize_ = TFileStream::Size();
            askedAt_ = Position();
            known_ = true;
        }
        return knownSize_;
    }

private:
    bool known_ = false;
    std::int64_t knownSize_ = 0;
    std::int64_t askedAt_ = 0; // the position at which the size was last asked
};
