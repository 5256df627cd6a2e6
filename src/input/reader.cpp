#include "input/reader.hpp"

namespace obs2met {

bool skip_heading(ObservationReader& reader, std::istream& in) {
    auto* buffer = in.rdbuf();
    int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\n') c = buffer->sbumpc();
    reader.line_number = 1;
    return true;
}

ReadStatus read_observation(ObservationReader&, std::istream&, Observation&, std::ostream&) {
    return ReadStatus::end_of_file;  // the record parser is not built yet
}

void store_observation(Grid& grid, const Observation& record) {
    grid.ws(record.imon, record.iday, record.ihr) = record.ws_tmp;
    grid.wd(record.imon, record.iday, record.ihr) = record.wd_tmp;
    grid.temp(record.imon, record.iday, record.ihr) = record.temp_tmp;
}

}  // namespace obs2met
