#pragma once
// The port driver library, loaded by its plain name with its two entries Out32 and Inp32, and what else it
// tells about the port it drives.
#include "platform/dynlib.h"
#include "port/driver.h"

#include <memory>
#include <string>

// The driver as the window holds it: the two accesses and the library's account of its port. A library
// without one of these entries answers empty.
class PortLibrary : public PortDriver {
public:
    // "kind=sim\nfile=…", "kind=hw\nname=parport0\nbase=0x378", "kind=ftdi\ndevice=…": see drivers/inpout32.h.
    virtual std::string description() = 0;
    // What the library told on standard error since the last call, one line each; empty when nothing.
    virtual std::string notices() = 0;
    // Every real port and FTDI board the library sees, a line each: "hw\tNAME\t0xBASE\tok", "…\tin use",
    // "…\tREASON\tFIX", then "ftdi\tDEVICE\tMODEL\t…" likewise.
    virtual std::string ports() = 0;
    // Goes on with another port (kind "sim", "hw" or "ftdi" and its device, as the library's settings name
    // them); false, with the library's reason and fix in refusal, when it cannot be had: the old port stays.
    virtual bool reattach(const std::string& kind, const std::string& device, std::string& refusal) = 0;
};

class InpoutLibrary final : public PortLibrary {
public:
    enum class LoadResult { Loaded, CannotLoad, MissingEntry };

    static constexpr const char* kLibraryName = "Inpout32";

    // On Loaded, library holds the driver; otherwise it stays empty and nothing was left loaded.
    static LoadResult load(const std::string& plainName, std::unique_ptr<InpoutLibrary>& library);

    void Out32(uint16_t address, uint16_t value) override;
    uint16_t Inp32(uint16_t address) override;
    std::string description() override;
    std::string notices() override;
    std::string ports() override;
    bool reattach(const std::string& kind, const std::string& device, std::string& refusal) override;

private:
    using OutEntry = void (*)(short, short);
    using InpEntry = short (*)(short);
    using TextEntry = const char* (*)();
    using ReattachEntry = int (*)(const char*, const char*);
    InpoutLibrary(std::unique_ptr<platform::DynamicLibrary> library, OutEntry out, InpEntry inp);
    std::string text(TextEntry entry) const;

    std::unique_ptr<platform::DynamicLibrary> library_;
    OutEntry out_;
    InpEntry inp_;
    TextEntry description_;
    TextEntry notices_;
    TextEntry refusal_;
    TextEntry ports_;
    ReattachEntry reattach_;
};
