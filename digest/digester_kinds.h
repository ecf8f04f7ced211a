#pragma once
// The digesters behind MakeDigester, one file each.

#include "digest/digester.h"

std::unique_ptr<TDigester> MakeMD5Digester();
std::unique_ptr<TDigester> MakeCrc32Digester();
// Every algorithm but MD5 and CRC-32.
std::unique_ptr<TDigester> MakeLibcryptoDigester(TChecksumAlgorithm algorithm);
