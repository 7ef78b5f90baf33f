#include "cli/file_inspection.h"

#include "engine/name_date.h"
#include "engine/path_arithmetic.h"
#include "platform/path_info.h"

#include <ostream>

namespace quivet::cli {

bool InspectFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    bool allFound = true;
    for (const std::string& file : files) {
        if (SystemPathInfo().Kind(file) != PathKind::File) {
            err << "quivet-cli: file not found: " << file << "\n";
            allFound = false;
            continue;
        }
        out << "file\t" << file << "\n";
        const auto nameDate = DateFromFileName(NameOfPath(file));
        out << "name-date\t" << (nameDate ? FormatDateTimeText(*nameDate) : "") << "\n";
    }
    return allFound;
}

} // namespace quivet::cli
