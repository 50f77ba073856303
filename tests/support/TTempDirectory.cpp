/*
 * Makes a uniquely named folder under the system's temporary path on construction and deletes its
 * whole tree on destruction; Write and Read resolve names against it.
 */
#include "support/TTempDirectory.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

TTempDirectory::TTempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velderan-test-XXXXXX").string();
  // mkdtemp overwrites the X's in this buffer, so the real path is known only after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Root = pattern;
}

TTempDirectory::~TTempDirectory() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(Root, ec);
}

void TTempDirectory::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream file(Root / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TTempDirectory::Read(const std::string& name) const {
  std::ifstream file(Root / name, std::ios::binary);
  if (!file) return "<missing>";
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
