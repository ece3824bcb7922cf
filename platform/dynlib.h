#pragma once
// Loading a shared library by its plain name ("Inpout32" -> libinpout32.so) with the system's search rules.
#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
public:
    // Null when the library cannot be found or loaded, or when it refuses to attach: a library may
    // export "int LibraryAttach(void)", called once after loading; 0 means it cannot serve.
    // A library may also export "void LibraryDetach(void)", called before it is unloaded.
    static std::unique_ptr<DynamicLibrary> load(const std::string& plainName);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    void* symbol(const char* name) const;

    // "Inpout32" -> "libinpout32.so"
    static std::string fileNameFor(const std::string& plainName);

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace platform
