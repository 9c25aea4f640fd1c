#include "host/os_commands.h"

namespace parlex::host {

struct OsCommands::Services {};

OsCommands::OsCommands() : services_(std::make_unique<Services>()) {}
OsCommands::~OsCommands() = default;

void OsCommands::registerCommands(bridge::CommandBridge&) {}

}  // namespace parlex::host
