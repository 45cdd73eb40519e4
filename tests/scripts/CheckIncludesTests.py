#!/usr/bin/env python3
"""scripts/check-includes over a small tree planted with allowed and forbidden includes."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# (file, included line, flagged)
CASES = [
    ("foundation/Audio/Sound.cpp", "#include <SDL.h>", True),
    ("ui/Widgets/Panel.h", '#include "SDL_events.h"', True),
    ("app/WindowRun.cpp", "#include <epoxy/gl.h>", True),
    ("app/WindowRun2.cpp", '#include "engine/Rendering/GL/GLRenderBackend.h"', False),
    ("tests/ui/PanelTests.cpp", "#include <btBulletDynamicsCommon.h>", True),
    ("tests/survival/BagTests.cpp", "#include <AL/al.h>", True),
    ("engine/Core/Thing.cpp", "#include <GL/gl.h>", True),
    ("engine/Rendering/GL/Batch.cpp", "#include <epoxy/gl.h>", False),
    ("engine/Rendering/GL/Window.cpp", "#include <SDL.h>", True),
    ("engine/Platform/Window.cpp", "#include <SDL.h>", False),
    ("engine/Platform/Context.cpp", "#include <epoxy/glx.h>", False),
    ("engine/Audio/Mixer.cpp", "#include <AL/alc.h>", True),
    ("engine/Audio/OpenAL/Device.cpp", "#include <AL/efx.h>", False),
    ("engine/Physics/Collider.h", "#include <LinearMath/btVector3.h>", True),
    ("engine/Physics/Collider.cpp", "#include <BulletCollision/Gimpact/btGImpactShape.h>", False),
    ("engine/Physics/Internal/World.h", "#include <btBulletDynamicsCommon.h>", False),
    ("engine/Rendering/Mesh.cpp", "#include <btBulletCollisionCommon.h>", True),
    ("engine/Content/Asset.h", '#include "foundation/Save/Slot.h"', True),
    ("foundation/Save/Slot.h", '#include "ui/Menu.h"', True),
    ("character/Body.h", '#include "app/Options.h"', True),
    ("ui/Menu.h", '#include "survival/Inventory/Bag.h"', False),
    ("app/Options.h", '#include "ui/Menu.h"', False),
    ("tests/engine/Platform/PumpTests.cpp", "#include <SDL.h>", False),
    ("tests/engine/AppTests.cpp", '#include "app/Options.h"', False),
    ("tests/support/Probe.cpp", "#include <SDL.h>", False),
    ("bench/physics_bench.cpp", '#include "engine/Physics/Physics.h"\n#include <btBulletDynamicsCommon.h>', False),
    ("bench/items_bench.cpp", '#include "survival/Inventory/Bag.h"\n#include <SDL.h>', True),
    ("survival/Clock.cpp", "// #include <SDL.h>\n/* kept out */", False),
]


def run(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


class CheckIncludesTests(unittest.TestCase):
    def test_flags_each_crossing_with_its_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for name, include, _ in CASES:
                file = root / name
                file.parent.mkdir(parents=True, exist_ok=True)
                file.write_text("#pragma once\n" + include + "\n")
            result = run(root)
            flagged = {line.split(":", 1)[0]: line for line in result.stdout.splitlines()}
            for name, include, expected in CASES:
                with self.subTest(name=name):
                    self.assertEqual(name in flagged, expected, result.stdout)
                    if expected:
                        self.assertRegex(flagged[name], rf"^{name}:{include.count(chr(10)) + 2}: ")
            self.assertEqual(result.returncode, 1)

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "ui").mkdir()
            (root / "ui" / "Menu.cpp").write_text('#include "engine/Core/Runtime.h"\n#include <vector>\n')
            result = run(root)
            self.assertEqual((result.returncode, result.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
