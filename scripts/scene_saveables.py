#!/usr/bin/env python3
"""Writes a scene's fixed saveable blocks into its SaveGameHandler's constantSaveables.

Every component of the scene whose class takes part in saving gets its blocks: one ISaveable block
for a class that hands over its own state, one Attribute block listing the marked fields of a class
that has them (a class can have both). Keys are the class name, "_" and 32 hex digits; a block that
was already listed keeps its key, so saves made before a rerun still find their blocks.

Usage: scene_saveables.py [--check] SCENE.json...
  --check  write nothing; exit 1 when a file would change.
"""

import argparse
import json
import os
import sys
import uuid

# Classes that hand over their own block.
ISAVEABLE = {
    "InteractiveItem", "ExamineObjectAnimation", "DraggableObject", "InteractWithItem", "AmbienceZone",
    "BreakableObject", "TriggerEvent", "DynamicObject", "DynamicObjectPlank", "Keypad", "NumberPadlock",
    "KeycardLock", "Radio", "CCTV", "InteractiveLight", "VCRPlayer", "ZombieBehaviourAI", "SaveObject",
    "CutsceneTrigger", "TriggerHint", "InventoryContainer",
}

# Classes with marked fields, in the order their class declares them.
MARKED = {
    "ItemEvent": ["eventExecuted"],
    "DragSound": ["isPlayed"],
    "AnimationPlayEvent": ["isPlayed"],
    "TriggerAnimation": ["isPlayed"],
    "JumpscareTrigger": ["isPlayed"],
    "ObjectSpawner": ["isSpawned"],
    "Electricity": ["isPoweredOn"],
    "Autosave": ["isSaved"],
    "CutsceneTrigger": ["isTriggered"],
    "MoneyManager": ["money"],
    "TriggerObjective": ["isTriggered"],
    "TriggerInventory": ["IsTriggered"],
}

ISAVEABLE_BLOCK = 0
ATTRIBUTE_BLOCK = 1


def walk(objects):
    for obj in objects:
        yield obj
        yield from walk(obj.get("children", []))


class SceneError(Exception):
    pass


def template_components(assets_root, obj):
    """The components of a template instance's root; its children cannot be referenced."""
    path = os.path.join(assets_root, obj["$template"] + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            template = json.load(f)
    except (OSError, ValueError) as e:
        raise SceneError(f"template {obj['$template']}: {e}")
    for child in walk(template.get("children", [])):
        for comp in child.get("components", []):
            if comp.get("type") in ISAVEABLE or comp.get("type") in MARKED:
                raise SceneError(f"template {obj['$template']}: saveable {comp['type']} below its root "
                                 "cannot be listed; put it on the root or place it in the scene")
    return template.get("components", [])


def wanted_blocks(scene, assets_root):
    """(object id, component index, block type, class, fields) for every block, in scene order."""
    blocks = []
    for obj in walk(scene.get("objects", [])):
        if "$template" in obj:
            components = template_components(assets_root, obj)
        else:
            components = obj.get("components", [])
        found = []
        for index, comp in enumerate(components):
            cls = comp.get("type", "")
            if cls in ISAVEABLE:
                found.append((obj["id"], index, ISAVEABLE_BLOCK, cls, []))
        for index, comp in enumerate(components):
            cls = comp.get("type", "")
            if cls in MARKED:
                found.append((obj["id"], index, ATTRIBUTE_BLOCK, cls, list(MARKED[cls])))
        blocks.extend(found)
    return blocks


def find_handler(scene):
    for obj in walk(scene.get("objects", [])):
        for comp in obj.get("components", []):
            if comp.get("type") == "SaveGameHandler":
                return comp
    return None


def update(scene, assets_root):
    """Sets constantSaveables; returns False when the scene has no SaveGameHandler."""
    handler = find_handler(scene)
    if handler is None:
        return False
    fields = handler.setdefault("fields", {})
    kept = {}
    for entry in fields.get("constantSaveables", []):
        ref = entry.get("Instance") or {}
        key = entry.get("BlockKey", "")
        if isinstance(ref, dict) and "$ref" in ref and key:
            kept[(ref["$ref"], ref.get("comp", 0), entry.get("BlockType", 0))] = key
    listed = []
    for obj_id, index, block_type, cls, field_names in wanted_blocks(scene, assets_root):
        key = kept.get((obj_id, index, block_type))
        if not key or not key.startswith(cls + "_"):
            key = cls + "_" + uuid.uuid4().hex
        listed.append({
            "BlockType": block_type,
            "BlockKey": key,
            "Instance": {"$ref": obj_id, "comp": index},
            "FieldData": field_names,
        })
    fields["constantSaveables"] = listed
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("scenes", nargs="+")
    args = parser.parse_args()
    changed = False
    for path in args.scenes:
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            scene = json.loads(text)
        except (OSError, ValueError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        # Scenes live in <assets>/Scenes; template paths are relative to <assets>.
        assets_root = os.path.dirname(os.path.dirname(os.path.abspath(path)))
        try:
            has_handler = update(scene, assets_root)
        except SceneError as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        if not has_handler:
            print(f"{path}: no SaveGameHandler, left as it is")
            continue
        out = json.dumps(scene, indent=2, ensure_ascii=False) + "\n"
        if out == text:
            continue
        changed = True
        if args.check:
            print(f"{path}: constantSaveables out of date")
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(out)
            print(f"{path}: constantSaveables written")
    return 1 if changed and args.check else 0


if __name__ == "__main__":
    sys.exit(main())
