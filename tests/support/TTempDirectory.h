// A fresh temporary directory for one test, removed with everything in it
// when the object goes out of scope; plus small file helpers.
#ifndef VELDERAN_TESTS_SUPPORT_TTEMPDIRECTORY_H_
#define VELDERAN_TESTS_SUPPORT_TTEMPDIRECTORY_H_

#include <filesystem>
#include <string>

class TTempDirectory {
 public:
  TTempDirectory();
  ~TTempDirectory();
  TTempDirectory(const TTempDirectory&) = delete;
  TTempDirectory& operator=(const TTempDirectory&) = delete;

  const std::filesystem::path& Path() const { return Root; }
  // Writes `bytes` to the file `name` inside the directory.
  void Write(const std::string& name, const std::string& bytes) const;
  // The whole content of `name`, or "<missing>" when there is no such file.
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path Root;
};

#endif  // VELDERAN_TESTS_SUPPORT_TTEMPDIRECTORY_H_
