#pragma once
// The digesters behind MakeDigester, one file each.

#include "digest/digester.h"

std::unique_ptr<TDigester> MakeMD5Digester();
std::unique_ptr<TDigester> MakeCrc32Digester();
// SHA-1, SHA-2 and BLAKE2b-512.
std::unique_ptr<TDigester> MakeLibcryptoDigester(TChecksumAlgorithm algorithm);
// BLAKE2b of any other length.
std::unique_ptr<TDigester> MakeBLAKE2bDigester(TChecksumAlgorithm algorithm);
