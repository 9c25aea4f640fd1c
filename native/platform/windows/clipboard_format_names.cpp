/*
 * Translates clipboard format numbers to names and back, and tells how the data of a format is
 * held. Standard formats go through one table in both directions, registered ones through the
 * system, and the rest as "#" with their number. Names matter because the system hands out the
 * numbers of registered formats at run time.
 */
#include "clipboard_format_names.h"

#include <windows.h>

#include <array>
#include <utility>

#include "utf16.h"

namespace parlex::os {

namespace {

constexpr std::array<std::pair<unsigned, const char*>, 17> kStandardFormats{{
    {CF_TEXT, "CF_TEXT"},
    {CF_BITMAP, "CF_BITMAP"},
    {CF_METAFILEPICT, "CF_METAFILEPICT"},
    {CF_SYLK, "CF_SYLK"},
    {CF_DIF, "CF_DIF"},
    {CF_TIFF, "CF_TIFF"},
    {CF_OEMTEXT, "CF_OEMTEXT"},
    {CF_DIB, "CF_DIB"},
    {CF_PALETTE, "CF_PALETTE"},
    {CF_PENDATA, "CF_PENDATA"},
    {CF_RIFF, "CF_RIFF"},
    {CF_WAVE, "CF_WAVE"},
    {CF_UNICODETEXT, "CF_UNICODETEXT"},
    {CF_ENHMETAFILE, "CF_ENHMETAFILE"},
    {CF_HDROP, "CF_HDROP"},
    {CF_LOCALE, "CF_LOCALE"},
    {CF_DIBV5, "CF_DIBV5"},
}};

}  // namespace

std::string clipboardFormatName(unsigned format) {
    for (const auto& [id, name] : kStandardFormats) {
        if (id == format) return name;
    }
    wchar_t name[256];
    const int length = GetClipboardFormatNameW(format, name, static_cast<int>(std::size(name)));
    // Zero means that the number has no registered name, so the numeric form below is used.
    if (length > 0) return fromUtf16(std::wstring_view(name, static_cast<std::size_t>(length)));
    return "#" + std::to_string(format);
}

unsigned clipboardFormatOf(const std::string& name) {
    for (const auto& [id, standard] : kStandardFormats) {
        if (name == standard) return id;
    }
    if (name.starts_with('#')) {
        // Only numbers that name no registered format come back this way: the standard range.
        const std::string digits = name.substr(1);
        // Five digits are enough for the range accepted below, and the limit keeps std::stoul from
        // overflowing.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return 0;
        }
        const unsigned number = static_cast<unsigned>(std::stoul(digits));
        // Registered formats start at 0xC000 (49152), so "#49151" gives 49151 and "#49152" gives
        // 0.
        return number < 0xC000 ? number : 0;
    }
    // Registering a name that exists already returns its present number, so this serves as a
    // lookup too; 0 means failure.
    return RegisterClipboardFormatW(toUtf16(name).c_str());
}

FormatData clipboardFormatData(unsigned format) {
    switch (format) {
    case CF_BITMAP:
    case CF_PALETTE:
    case CF_METAFILEPICT:  // a memory block holding a metafile handle
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
        return FormatData::OwnerHandle;
    case CF_ENHMETAFILE:
        return FormatData::Metafile;
    default:
        break;
    }
    if (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) return FormatData::OwnerHandle;
    if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST) return FormatData::OwnerHandle;
    return FormatData::Memory;
}

}  // namespace parlex::os
