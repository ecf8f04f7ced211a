#pragma once
// Whether reading a file would wait for its disk, or find its bytes already in memory.

#include <string>

// True when the file's first block is not in the page cache, or the file system cannot
// tell: asked with a read that must not wait for the disk. False when the block is in
// memory, and when there is nothing to read: an empty file, one that cannot be opened, or
// no regular file.
bool FirstBlockNeedsDisk(int folder, const std::string& path);
