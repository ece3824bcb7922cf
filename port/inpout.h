#pragma once
// The port driver library, loaded by its plain name with its two entries Out32 and Inp32.
#include "platform/dynlib.h"
#include "port/driver.h"

#include <memory>
#include <string>

class InpoutLibrary final : public PortDriver {
public:
    enum class LoadResult { Loaded, CannotLoad, MissingEntry };

    static constexpr const char* kLibraryName = "Inpout32";

    // On Loaded, library holds the driver; otherwise it stays empty and nothing was left loaded.
    static LoadResult load(const std::string& plainName, std::unique_ptr<InpoutLibrary>& library);

    void Out32(uint16_t address, uint16_t value) override;
    uint16_t Inp32(uint16_t address) override;

private:
    using OutEntry = void (*)(short, short);
    using InpEntry = short (*)(short);
    InpoutLibrary(std::unique_ptr<platform::DynamicLibrary> library, OutEntry out, InpEntry inp)
        : library_(std::move(library)), out_(out), inp_(inp)
    {
    }
    std::unique_ptr<platform::DynamicLibrary> library_;
    OutEntry out_;
    InpEntry inp_;
};
