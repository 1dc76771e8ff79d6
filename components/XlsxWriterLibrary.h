// components/XlsxWriterLibrary.h — libxlsxwriter bound at run time: the program starts without it (and
// without the cryptography library it pulls in) and loads it the first time a spreadsheet is written.
// Types and constants come from the library's headers; the calls go through one table.
#pragma once
#include <xlsxwriter.h>

#include "RuntimeLibrary.h"

// The entry points the program calls.
#define XLSXWRITER_ENTRY_POINTS(X) \
    X(lxw_strerror)                \
    X(lxw_workbook_free)           \
    X(workbook_new)                \
    X(workbook_new_opt)            \
    X(workbook_add_worksheet)      \
    X(workbook_add_format)         \
    X(workbook_close)              \
    X(worksheet_activate)          \
    X(worksheet_hide)              \
    X(worksheet_merge_range)       \
    X(worksheet_set_column)        \
    X(worksheet_set_row)           \
    X(worksheet_set_selection)     \
    X(worksheet_write_blank)       \
    X(worksheet_write_boolean)     \
    X(worksheet_write_datetime)    \
    X(worksheet_write_formula)     \
    X(worksheet_write_number)      \
    X(worksheet_write_string)      \
    X(format_set_num_format)       \
    X(format_set_align)            \
    X(format_set_font_name)        \
    X(format_set_font_size)        \
    X(format_set_font_color)       \
    X(format_set_bold)             \
    X(format_set_italic)           \
    X(format_set_pattern)          \
    X(format_set_bg_color)         \
    X(format_set_left)             \
    X(format_set_top)              \
    X(format_set_right)            \
    X(format_set_bottom)           \
    X(format_set_left_color)       \
    X(format_set_top_color)        \
    X(format_set_right_color)      \
    X(format_set_bottom_color)     \
    X(format_set_diag_type)        \
    X(format_set_diag_border)      \
    X(format_set_diag_color)

struct TXlsxWriterApi {
#define XLSXWRITER_DECLARE_ENTRY(name) decltype(&::name) name = nullptr;
    XLSXWRITER_ENTRY_POINTS(XLSXWRITER_DECLARE_ENTRY)
#undef XLSXWRITER_DECLARE_ENTRY
};

// The library file loaded unless XlsxWriterLibraryFileHook names another.
inline constexpr char kXlsxWriterLibraryFile[] = "libxlsxwriter.so.4";

using TXlsxWriterLibrary = TRuntimeApi<TXlsxWriterApi>;

// The library of XlsxWriterLibraryFileHook's file (kXlsxWriterLibraryFile when none is installed), loaded
// on the first call from any thread and kept for the rest of the process. An error, for the user, when
// the file does not load or lacks an entry point.
TXlsxWriterLibrary XlsxWriterLibrary();

// Another library file to load (tests name one that is missing to reach the writers' error path).
THook<QString>& XlsxWriterLibraryFileHook();
class ScopedXlsxWriterLibraryFile : public TScopedHook<QString> {
public:
    explicit ScopedXlsxWriterLibraryFile(QString file) : TScopedHook(XlsxWriterLibraryFileHook(), std::move(file)) {}
};
