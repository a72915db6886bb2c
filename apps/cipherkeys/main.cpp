// Writes a fresh key file for the stored-password cipher (random keys and
// alphabet, mode 0600) and never replaces one that exists.
#include <cstdio>
#include <cstring>
#include <string>

#include "comms/tickline/cipher_keys.h"

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr, "usage: %s [PATH]\n  writes a new key file (default: %s)\n", argv[0],
                 korvane::tickline::CipherKeyFilePath().c_str());
    return 2;
  }
  const std::string path = argc == 2 ? argv[1] : korvane::tickline::CipherKeyFilePath();
  try {
    korvane::tickline::WriteFreshCipherKeys(path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("wrote %s\n", path.c_str());
  return 0;
}
