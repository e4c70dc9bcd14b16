#pragma once
// Checks shared by the set pieces' records (bridges, trucks): one log line per problem, naming the
// level being built ("Level 12: enemy truck record: enemyCount -3 is below 1; 1 used").

#include <string>

namespace hc {

// "Level N" of the level being built, or "a level" outside a level build.
std::string SetPieceLevelName();
// Logs "<level>: <problem>".
void LogSetPieceProblem(const std::string& problem);
// `value` clamped into [lo, hi]; a value outside is logged as "<level>: <record> record: <field>
// <value> is above the cap of <hi> (<cap>); <hi> used" (or "is below <lo>").
int ClampSetPieceCount(const std::string& record, const std::string& field, int value, int lo, int hi,
                       const std::string& cap);

}  // namespace hc
