/*
 * Binds a driver library loaded at run time to the PortLibrary interface. load builds the object
 * only when both access entries are found, so Out32 and Inp32 call them without a check. The
 * remaining entries may be null and are tested at each use.
 */
#include "port/inpout.h"

InpoutLibrary::LoadResult InpoutLibrary::load(const std::string& plainName, std::unique_ptr<InpoutLibrary>& library)
{
    auto dll = platform::DynamicLibrary::load(plainName);
    if (!dll)
        return LoadResult::CannotLoad;
    auto out = reinterpret_cast<OutEntry>(dll->symbol("Out32"));
    auto inp = reinterpret_cast<InpEntry>(dll->symbol("Inp32"));
    if (!out || !inp)
        return LoadResult::MissingEntry; // dll is released on the way out
    // The constructor is private, so std::make_unique could not call it.
    library.reset(new InpoutLibrary(std::move(dll), out, inp));
    return LoadResult::Loaded;
}

// library_ is declared before the entries and so initialised first; they must look up through it
// because the parameter has been moved from.
InpoutLibrary::InpoutLibrary(std::unique_ptr<platform::DynamicLibrary> library, OutEntry out, InpEntry inp)
    : library_(std::move(library)), out_(out), inp_(inp),
      description_(reinterpret_cast<TextEntry>(library_->symbol("LibraryDescription"))),
      notices_(reinterpret_cast<TextEntry>(library_->symbol("LibraryNotices"))),
      refusal_(reinterpret_cast<TextEntry>(library_->symbol("LibraryRefusal"))),
      ports_(reinterpret_cast<TextEntry>(library_->symbol("LibraryPorts"))),
      reattach_(reinterpret_cast<ReattachEntry>(library_->symbol("LibraryReattach")))
{
}

void InpoutLibrary::Out32(uint16_t address, uint16_t value)
{
    // The casts keep all 16 bits: address 0xD010 is passed as a negative short.
    out_(static_cast<short>(address), static_cast<short>(value));
}

uint16_t InpoutLibrary::Inp32(uint16_t address)
{
    return static_cast<uint16_t>(inp_(static_cast<short>(address)));
}

std::string InpoutLibrary::description()
{
    return text(description_);
}

std::string InpoutLibrary::notices()
{
    return text(notices_);
}

std::string InpoutLibrary::ports()
{
    return text(ports_);
}

bool InpoutLibrary::reattach(const std::string& kind, const std::string& device, std::string& refusal)
{
    if (!reattach_) {
        refusal = "the driver library cannot change its port\nfix: restart the program with KELVO_LPT_PORT set";
        return false;
    }
    if (reattach_(kind.c_str(), device.c_str()) != 0)
        return true;
    // Zero means refused, and the reason comes from a separate entry, empty if that is absent.
    refusal = text(refusal_);
    return false;
}

std::string InpoutLibrary::text(TextEntry entry) const
{
    const char* told = entry ? entry() : nullptr;
    return told ? told : "";
}
