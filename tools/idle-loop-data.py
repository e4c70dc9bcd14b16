#!/usr/bin/env python3
"""Writes a data folder for pictures of the run <-> base loop: a player whose barrack (level 2)
and boss generator (level 1) stand, with six bought soldiers (five places for the barrack to fill)
and boss upgrade level 5 (two boss places), and a remote settings file next to it with the idle
level end on and fast breeding (a stickman every 2 s, a boss every 3 s).

  tools/idle-loop-data.py DIR      -> DIR/prefs.sqlite, DIR/remote.json
"""
import json
import pathlib
import shutil
import sqlite3
import sys

if len(sys.argv) != 2:
    sys.exit(__doc__)
root = pathlib.Path(__file__).resolve().parent.parent
out = pathlib.Path(sys.argv[1])
if out.exists():
    shutil.rmtree(out)
out.mkdir(parents=True)
KIND_INT, KIND_STRING = 0, 2
rows = [
    ("IdleBuilding0level", KIND_INT, 2),  # the barrack
    ("IdleBuilding5level", KIND_INT, 1),  # the boss generator
    ("CleanedBushes", KIND_STRING, "0,5"),
    ("IdleStarterGiven", KIND_INT, 1),
    ("upgrade0_level", KIND_INT, 6),
    ("upgrade2_level", KIND_INT, 5),
]
db = sqlite3.connect(out / "prefs.sqlite")
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
db.commit()
db.close()
remote = json.loads((root / "data" / "remote_settings.json").read_text())
remote.update({"idle_is_active": True, "idle_man_generation_time": "2*2*2", "idle_boss_generation_time": "3*3*3"})
(out / "remote.json").write_text(json.dumps(remote, indent=1))
