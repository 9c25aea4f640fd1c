#pragma once

#include <QString>
#include <memory>

#include "bridge/command_bridge.h"
#include "host/pending_store.h"

namespace parlex::host {

// Where the recordings whose transcription failed are kept: $XDG_DATA_HOME/parlex/pending.
QString pendingRecordingsFolder();

// keep_pending_recording {audio (base64 WAV), appIdentifier, language, durationMs}, answering the
// kept recording; list_pending_recordings, newest first; read_pending_recording {id}, answering the
// audio as base64; discard_pending_recording {id} and discard_all_pending_recordings. Every
// argument is checked: an id is only ever one the store made, the audio a WAV file within the
// size limit.
void registerPendingCommands(bridge::CommandBridge& bridge, std::shared_ptr<PendingStore> store);

}  // namespace parlex::host
