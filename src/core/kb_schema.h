// Tables of the knowledge-base file and the settings rows it ships with.
#pragma once

namespace symptora {

class KbConnection;

// Creates every table in an empty file and inserts the five settings keys with empty values.
void createKbSchema(KbConnection& connection);

} // namespace symptora
