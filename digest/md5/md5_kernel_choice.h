#pragma once
// Which MD5 kernel MD5Update uses. It is chosen once, at the first use: the environment
// variable MKSUMW_MD5_KERNEL ("scalar" or "avx512") forces one, otherwise the processor
// decides (AVX-512VL where its vector operations are fast, the scalar kernel elsewhere).

enum class TMD5Kernel { Scalar, Avx512 };

const char* MD5KernelName(TMD5Kernel kernel);

// Whether this processor (and its operating system) can run the kernel.
bool MD5KernelRuns(TMD5Kernel kernel);

// The kernel for a value of MKSUMW_MD5_KERNEL (nullptr or empty when it is not set). A
// kernel this processor cannot run, or an unknown name, gives a note on stderr and the
// processor's own choice.
TMD5Kernel ChooseMD5Kernel(const char* setting);

TMD5Kernel ActiveMD5Kernel();

// For tests and benchmarks: MD5Update uses kernel from now on. False, and no change,
// when the processor cannot run it.
bool UseMD5Kernel(TMD5Kernel kernel);
