/*
 * Takes over the remote stack limit as it comes, without a range check.
 */
#include "idle/IdleGameData.h"

#include "idle/IdleRemotes.h"

namespace hc {

void IdleGameData::OnIdleRemotesInitilized(const IdleRemotes& remotes) { stackUpLimit = remotes.stackLimit; }

}  // namespace hc
