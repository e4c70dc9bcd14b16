#pragma once
// The set pieces' templates, registered under the level item table's names:
//
//   64 EnemyBridge  EnemyBridgeSystem: a footbridge across the road, 4.2 units up, with 16 spots for
//                   jumpers (record: enemyBridgeData; 10 by default); its trigger lies across the
//                   road 14 units before it, so jumpers leaping as the crowd's front enters it land
//                   among the soldiers
//   65 EnemyTruck   TruckSystem: an open truck with 8 seats and 8 landing spots; it waits 55 units
//                   ahead of the item (facing back along the road, 1.5 units right of the middle)
//                   and stops on the item; its trigger ("TruckTrigger") lies 40 units before the
//                   item, so a crowd running at 5 units per second is 21 units short of the
//                   stopped truck; unloaded, it pulls away off the road (record: enemyTruckData)
//   72 Vacuum       VacuumSystem: a gantry over the road with a funnel in the middle, the tank and
//                   its fan 6.8 units right of the item; its pressure plate, a mat across the
//                   road 24 units before it, switches it on (unlike the hazards' plates it spans
//                   the road: the machine only ever helps, so there is nothing to choose)
//
// and the jumper "Enemy.BridgeJumper" (BridgeEnemy on a stick figure in the enemy colour).

namespace hc {

void RegisterSetPieceTemplates();

}  // namespace hc
