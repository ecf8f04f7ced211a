#pragma once
// Whether a file lies on a spinning disk, where reading several files at once makes the
// head seek between them and is several times slower than reading them one by one.

#include <string>

// True when the block device holding path (a file or folder) says it is rotational.
// False when that cannot be told: a missing path, a file system without a block device
// (tmpfs, network, FUSE), or no such entry under sysRoot, the mount point of sysfs.
bool OnRotationalDisk(const std::string& path, const std::string& sysRoot = "/sys");
