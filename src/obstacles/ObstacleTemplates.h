#pragma once
// The hazards' and level systems' templates, registered under the level item table's names
// (LevelItem.<Name>, src/level/LevelItemTable.h):
//
//   37 MetalBallSystem       a trigger across the road releases a ball 40 units ahead rolling back at
//                            the crowd in one lane ("MetallBall": kills soldiers and enemies)
//   38 Axe                   AxeHandler: an axe chopping down ahead of its post
//   39 Hammer                HammerObstacle: a hammer slamming down ahead of its post, with dust
//   40 Thorn                 MovedSpike: a 3 x 3 patch of pop-up spikes
//   41 HangerAxe             AxeObstacle: a pendulum blade under a gantry
//   42 ThornPlatform         SpikeHandleObstacle: a spiked board falling back towards the crowd
//   43 TurningChopper        RotateObject: a blade bar turning about its hub (record: rotateObject)
//   44 HorizontalFirst       MovingObstacle: a block sliding across part of the road
//   45 HorizontalSecond      MovingObstacle: two blocks with a gap, sliding together
//   46 MovedSpike            MovedSpike: a strip of pop-up spikes, 0.5 s late
//   47 MovingSaw             MovingObstacle: a spinning saw sliding across
//   48 MovingSpike           MovingObstacle: a spiked block sliding across
//   58 Saw                   a spinning saw standing in one lane
//   59 SpikedRotatePlatform  RotateObject: a turning disc with four spike clusters
//   60 Spike                 MovedSpikeNew: a patch of tall pop-up spikes
//   61 SquashBall            SquashBall: a ball bouncing 5 units high
//   62 BallCylinder          RotateObject: two balls on arms turning about a pillar
//   63 Whirligig             Spinner + RotateObject: a wandering, spinning top
//   66 LavaPool, 68 SpikePool  PoolSystem: a pit across the road, opened by its floor button
//   67 FireWall              FirewallSystem: six guns by the road, 40 volleys from its floor button
//   69 SpikeBridge           SpikeBridgeSystem: six spikes under a bridge, dropped by its floor button
//   70 SpikeRoad             SpikeRoad: a spiked platform sliding across the road
//   71 Boiler                Boiler: a lava boiler by the road, tipped by its floor button
//   74 Mine                  MineColor: three blinking mines
//   75 SpikePoolWithButton   SpikePoolSystem: a pit that presses its own button when it opens
//   13 Bend, 57 BendMirrored RotateController: the bend's rotate transform, tagged "Rotater"
// and the effects "Obstacle.SmashEffect" (hammer dust) and "Obstacle.SpikeShatter" (a spike hitting
// the ground).
//
// Floor buttons sit in one lane (2.5 units right of the item's centre line), so the player chooses to
// steer over them. Every hazard carries an ObstacleIdentifier with its item id.

namespace hc {

// The effects, then the hazards' and the level systems' templates (HazardTemplates.cpp,
// LevelSystemTemplates.cpp; both built from ObstacleParts.h).
void RegisterObstacleTemplates();
void RegisterHazardTemplates();
void RegisterLevelSystemTemplates();
// The templates, and the floor button's event for the army's merge gate (ArmyLinks).
void RegisterObstacles();

}  // namespace hc
