#!/usr/bin/env python3
"""Writes the game layer's HUD and systems kit into the game scenes.

Every object of the kit has an id in 30000-30999. A rerun first takes out every object in that
range and every kit component it added, then writes the kit again, so running it twice changes
nothing. Afterwards run scene_saveables.py on the same scenes (the money label and the settings
window take part in saving).

What it writes, per scene:
  - under the HUD canvas: "GameRoot" (30000) with the task panel, the marker root and its
    "HintMarker" template, the money label, the settings gear and window, the rate-us window, and
    "MobileRoot" (30001) with the sticks, the action buttons and the item bar;
  - on "Systems": DoorsManagerController (with the scene's arrival points), HintsManagerController,
    TasksManagerController and, outside the bridge, AdsInitiatorController;
  - the GameManager's inGameInterface, the look stick's LookJoystickController fields, and the
    rig's DragRigidbody spawn point (an override on the player);
  - in the player rig template: the camera's audio listener and DragRigidbody.

Usage: hud_kit.py [--check] [ASSETS_DIR]
  --check  write nothing; exit 1 when a file would change.
"""

import argparse
import json
import os
import sys

FIRST_ID, LAST_ID = 30000, 30999

HUD_ID, SYSTEMS_ID, PLAYER_ID, GAME_MANAGER_ID, LOOK_STICK_ID = 100, 1, 4, 10, 5

ARMS = "CameraRig/Main Camera/BaseKickback/WeaponKickback/ArmsCamera/Arms"
MAIN_CAMERA = "CameraRig/Main Camera"

# Pad controls the on-screen widgets press; the input asset's actions read them (checked below).
MOVE_CONTROL = "<Gamepad>/leftStick"
LOOK_CONTROL = "<Gamepad>/rightStick"
USE_CONTROL = "<Gamepad>/buttonWest"
FIRE_CONTROL = "<Gamepad>/rightTrigger"

# Player root height over the floor, as every scene places its player.
ROOT_HEIGHT = 1.08

# Per scene: arrival points (number, floor point, yaw) and the drag spawn point.
SCENES = {
    "ShipStartScene": {"doors": [], "dragSpawn": [0, 0.6, 0], "ads": False},
    "StreetScene": {"doors": [(1, (0, 0, 26), 180), (2, (2, 0, -37), 0), (3, (-7, 0, -37), 0)],
                    "dragSpawn": [0, 0.6, 0], "ads": True},
    "ShipScene": {"doors": [(1, (0, 0, 1.5), 0)], "dragSpawn": [0, 0.6, 3], "ads": True},
    "OfficeScene": {"doors": [(2, (0, 0, 1.5), 0), (3, (-13.5, 0, 12), 90)], "dragSpawn": [0, 0.6, 2], "ads": True},
}

KIT_SYSTEMS = ["DoorsManagerController", "HintsManagerController", "TasksManagerController", "AdsInitiatorController"]

# Stored as ints: InventoryItemType and SaveObject.SaveType.
PISTOL, FLASHLIGHT, SCRAP, EXTEND = 0, 1, 2, 3
OBJECT_ACTIVE = 4

PLAYER_LAYERS_CULL = 4294966779  # everything but Player (and Ignore Raycast), as the crosshair casts
INTERACT_LAYER = 8


def ref(obj_id, comp=None, path=None):
    r = {"$ref": obj_id}
    if comp is not None:
        r["comp"] = comp
    if path is not None:
        r["path"] = path
    return r


def sprite(name):
    return {"$asset": "Sprites/Hud/" + name}


def rect(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def full_screen():
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}


def image(name=None):
    return {"type": "Image", "fields": {"sprite": sprite(name)}} if name else {"type": "Image"}


def text(value="", size=24, align=4):
    fields = {"fontSize": size, "alignment": align}
    if value:
        fields["text"] = value
    return {"type": "Text", "fields": fields}


def button(calls=None):
    if not calls:
        return {"type": "Button"}
    return {"type": "Button", "fields": {"onClick": {"persistentCalls": calls}}}


def obj(obj_id, name, components, children=None, active=True):
    o = {"id": obj_id, "name": name}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def labelled_button(obj_id, name, label, pos, size, calls=None):
    return obj(obj_id, name, [rect(pos, size), image("Button"), button(calls)],
               [obj(obj_id + 1, name + "Label", [rect((0, 0), size), text(label, 20)])])


def mobile_root():
    bottom_left, bottom_right, bottom = (0, 0), (1, 0), (0.5, 0)
    move = obj(30010, "MoveStick", [rect((180, 180), (240, 240), bottom_left), image("StickBase")], [
        obj(30011, "MoveKnob", [rect((0, 0), (100, 100)), image("StickKnob"),
                                {"type": "OnScreenStick", "fields": {"controlPath": MOVE_CONTROL, "movementRange": 60}}])])
    look = obj(30012, "LookPad", [rect((-420, 200), (300, 300), bottom_right), image("StickBase")], [
        obj(30013, "LookKnob", [rect((0, 0), (100, 100)), image("StickKnob"),
                                {"type": "OnScreenStick", "fields": {"controlPath": LOOK_CONTROL, "movementRange": 80}}])])
    actions = obj(30020, "ActionButtons", [rect((-160, 200), (200, 320), bottom_right), {
        "type": "InGameInterfaceController", "fields": {
            "useButton": ref(30021), "shootButton": ref(30022),
            "useButtonImage": ref(30021), "shootButtonImage": ref(30022),
            "useButtonImages": [{"useCase": "interact", "sprite": sprite("Interact")},
                                {"useCase": "drop-drag", "sprite": sprite("DropDrag")},
                                {"useCase": "pistol", "sprite": sprite("Pistol")},
                                {"useCase": "flashlight", "sprite": sprite("Flashlight")}],
            "ElectricitySlider": ref(30023)}}], [
        # Both start hidden: the buttons show only once a reason names them.
        obj(30021, "UseButton", [rect((0, 60), (140, 140)), image("Use"),
                                 {"type": "OnScreenButton", "fields": {"controlPath": USE_CONTROL}}], active=False),
        obj(30022, "ShootButton", [rect((0, 60), (140, 140)), image("Shoot"),
                                   {"type": "OnScreenButton", "fields": {"controlPath": FIRE_CONTROL}}], active=False),
        obj(30023, "ElectricitySlider", [rect((0, -120), (180, 24)),
                                         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1}}]),
    ])
    bar = obj(30030, "ItemBar", [rect((0, 80), (720, 110), bottom), {
        "type": "ItemSwitcherController", "fields": {
            "itemSwitcher": ref(PLAYER_ID, path=ARMS),
            "pistol": ref(PLAYER_ID, path=ARMS + "/StunGun"),
            "flashlight": ref(PLAYER_ID, path=ARMS + "/Flashlight"),
            "slotTemplate": ref(30031),
            "spinner": sprite("Spinner"),
            "inGameInterfaceController": ref(30020),
            "itemImages": [{"type": PISTOL, "sprite": sprite("Pistol")},
                           {"type": FLASHLIGHT, "sprite": sprite("Flashlight")},
                           {"type": SCRAP, "sprite": sprite("Scrap")},
                           {"type": EXTEND, "sprite": sprite("Extend")}]}},
        # The slots stand side by side, so a tap lands on the slot it aims at.
        {"type": "HorizontalLayoutGroup", "fields": {"spacing": 10}}])
    slot = obj(30031, "SlotTemplate", [rect((0, 0), (100, 100)), image("Slot"), button(), {
        "type": "ItemSlotUIController", "fields": {
            "slotImage": ref(30032), "selectedSprite": sprite("SlotSelected"), "button": ref(30031),
            "adImage": ref(30033)}}], [
        obj(30032, "SlotImage", [rect((0, 0), (80, 80)), image()]),
        obj(30033, "AdBadge", [rect((34, 34), (32, 32)), image("AdBadge")], active=False),
    ], active=False)
    return obj(30001, "MobileRoot", [full_screen()], [move, look, actions, bar, slot])


def game_root():
    top, top_left, top_right = (0.5, 1), (0, 1), (1, 1)
    task = obj(30040, "TaskPanel", [rect((260, -60), (480, 70), top_left), {
        "type": "TaskDescriptionUIController", "fields": {"textLabel": ref(30042), "root": ref(30041)}}], [
        obj(30041, "TaskBox", [rect((0, 0), (480, 70)), image("Panel")], [
            obj(30042, "Task", [rect((0, 0), (460, 60)), text(size=26, align=3)])])])
    markers = obj(30050, "Markers", [full_screen(), {
        "type": "HintsManagerUIController", "fields": {"hintTargetPrefab": ref(30051)}}], [
        obj(30051, "HintMarker", [rect((0, 0), (160, 60)), image("Marker"), {
            "type": "HintTargetController", "fields": {"textLabel": ref(30052)}}], [
            obj(30052, "Marker", [rect((0, 30), (200, 30)), text(size=20)])], active=False)])
    money = obj(30060, "MoneyLabel", [rect((-300, -60), (180, 60), top_right), image("Coin"),
                                      {"type": "MoneyManager"}], [
        obj(30061, "Money", [rect((30, 0), (120, 50)), text("0", 28, 5)])])
    gear = obj(30070, "SettingsButton", [rect((-80, -60), (90, 90), top_right), image("Gear"), button([
        {"target": ref(30071, comp=2), "method": "EnableObject", "mode": 1}])])
    settings = obj(30071, "SettingsWindow", [rect((0, 0), (700, 520)), image("Window"),
                                             {"type": "SaveObject", "fields": {"saveType": OBJECT_ACTIVE}}, {
        "type": "SettingsUIController", "fields": {
            "closeButton": ref(30079), "privacyPolicyButton": ref(30075), "termsOfServiceButton": ref(30077),
            "mouseSensitivitySlider": ref(30073), "audioVolumeSlider": ref(30074)}}], [
        obj(30072, "SettingsTitle", [rect((0, 210), (600, 60)), text("Settings", 34)]),
        obj(30073, "LookSensitivitySlider", [rect((0, 100), (520, 40)), {
            "type": "Slider", "fields": {"minValue": 0.3, "maxValue": 1.7, "value": 1}}]),
        obj(30074, "AudioVolumeSlider", [rect((0, 20), (520, 40)), {
            "type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1}}]),
        labelled_button(30075, "PrivacyPolicyButton", "Privacy policy", (-160, -110), (280, 70)),
        labelled_button(30077, "TermsOfServiceButton", "Terms of service", (160, -110), (280, 70)),
        obj(30079, "SettingsCloseButton", [rect((310, 220), (70, 70)), image("Close"), button()]),
    ], active=False)
    rate = obj(30080, "RateUsWindow", [rect((0, 0), (620, 420)), image("Window"), {
        "type": "RateUsUIController", "fields": {
            "laterButton": ref(30082), "rateButton": ref(30084), "closeButton": ref(30086)}}], [
        obj(30081, "RateUsTitle", [rect((0, 120), (560, 100)), text("Enjoying the game? Rate us!", 30)]),
        labelled_button(30082, "LaterButton", "Later", (-140, -110), (220, 80)),
        labelled_button(30084, "RateButton", "Rate", (140, -110), (220, 80)),
        obj(30086, "RateUsCloseButton", [rect((270, 170), (70, 70)), image("Close"), button()]),
    ], active=False)
    return obj(30000, "GameRoot", [full_screen()], [mobile_root(), task, markers, money, gear, settings, rate])


def world_objects(plan):
    out = []
    if plan["doors"]:
        arrivals = []
        for i, (number, (x, y, z), yaw) in enumerate(plan["doors"]):
            o = {"id": 30101 + i, "name": "Door%dArrival" % number, "position": [x, y + ROOT_HEIGHT, z]}
            if yaw:
                o["rotation"] = [0, yaw, 0]
            arrivals.append(o)
        out.append({"id": 30100, "name": "DoorArrivals", "children": arrivals})
    out.append({"id": 30110, "name": "DragSpawn", "position": plan["dragSpawn"]})
    return out


def systems_components(plan):
    comps = [
        {"type": "DoorsManagerController", "fields": {
            "player": ref(PLAYER_ID),
            "levelDoors": [{"number": n, "position": ref(30101 + i)} for i, (n, _, _) in enumerate(plan["doors"])]}},
        {"type": "HintsManagerController", "fields": {"hintsManagerUIController": ref(30050)}},
        {"type": "TasksManagerController", "fields": {
            "taskDescriptionUIController": ref(30040), "hintsManagerController": ref(SYSTEMS_ID),
            "recalculateInterval": 1}},
    ]
    if plan["ads"]:
        comps.append({"type": "AdsInitiatorController"})
    return comps


def in_range(o):
    return isinstance(o.get("id"), int) and FIRST_ID <= o["id"] <= LAST_ID


def strip(objects):
    kept = []
    for o in objects:
        if in_range(o):
            continue
        if "children" in o:
            o["children"] = strip(o["children"])
        kept.append(o)
    return kept


def root(scene, obj_id):
    for o in scene["objects"]:
        if o.get("id") == obj_id:
            return o
    raise SystemExit("object id %d missing" % obj_id)


def component(o, type_name):
    for c in o.get("components", []):
        if c.get("type") == type_name:
            return c
    raise SystemExit("%s lacks %s" % (o.get("name"), type_name))


def apply_scene(scene, plan):
    # A rerun keeps the game layer where it was among the canvas's children: windows after it
    # draw over it.
    before = [c.get("id") for c in root(scene, HUD_ID).get("children", [])]
    at = before.index(FIRST_ID) if FIRST_ID in before else None
    scene["objects"] = strip(scene["objects"])
    hud = root(scene, HUD_ID)
    children = hud.setdefault("children", [])
    children.insert(len(children) if at is None else min(at, len(children)), game_root())

    systems = root(scene, SYSTEMS_ID)
    systems["components"] = [c for c in systems["components"] if c.get("type") not in KIT_SYSTEMS]
    systems["components"].extend(systems_components(plan))

    manager = component(root(scene, GAME_MANAGER_ID), "Vorlun_GameManager")
    manager.setdefault("fields", {})["inGameInterface"] = ref(30020)

    look = component(root(scene, LOOK_STICK_ID), "LookJoystickController")
    look["fields"] = {"Canvas": ref(HUD_ID), "Pointer": ref(30013), "Joystick": ref(30013),
                      "LookSpeedMultiplier": [1, 1]}

    player = root(scene, PLAYER_ID)
    overrides = [ov for ov in player.get("overrides", [])
                 if not (ov.get("path") == MAIN_CAMERA and ov.get("type") == "DragRigidbody")]
    overrides.append({"path": MAIN_CAMERA, "type": "DragRigidbody", "fields": {"SpawnPosition": ref(30110)}})
    player["overrides"] = overrides

    scene["objects"].extend(world_objects(plan))


def apply_rig(rig):
    camera = rig
    for part in MAIN_CAMERA.split("/"):
        camera = next(c for c in camera["children"] if c["name"] == part)
    have = {c["type"] for c in camera["components"]}
    if "AudioListener" not in have:
        camera["components"].append({"type": "AudioListener"})
    if "DragRigidbody" not in have:
        camera["components"].append({"type": "DragRigidbody", "fields": {
            "CullLayers": PLAYER_LAYERS_CULL, "InteractLayer": INTERACT_LAYER}})


def check_controls(assets):
    """The controls the widgets press must be ones the game's actions read."""
    with open(os.path.join(assets, "Input", "InputActions.json"), encoding="utf-8") as f:
        actions = json.load(f)
    paths = {}
    for m in actions.get("maps", []):
        for a in m.get("actions", []):
            paths.setdefault(a["name"], set()).update(b.get("path") for b in a.get("bindings", []))
    for action, control in (("Move", MOVE_CONTROL), ("Look", LOOK_CONTROL), ("Use", USE_CONTROL),
                            ("Fire", FIRE_CONTROL)):
        if control not in paths.get(action, set()):
            raise SystemExit("the input asset's %s does not read %s" % (action, control))


def write(path, data, check):
    out = json.dumps(data, indent=2, ensure_ascii=False) + "\n"
    with open(path, encoding="utf-8") as f:
        if f.read() == out:
            return False
    if not check:
        with open(path, "w", encoding="utf-8") as f:
            f.write(out)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("assets", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Assets"))
    args = parser.parse_args()
    check_controls(args.assets)
    changed = []
    for name, plan in SCENES.items():
        path = os.path.join(args.assets, "Scenes", name + ".json")
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        apply_scene(scene, plan)
        if write(path, scene, args.check):
            changed.append(path)
    rig_path = os.path.join(args.assets, "Templates", "PlayerRig.json")
    with open(rig_path, encoding="utf-8") as f:
        rig = json.load(f)
    apply_rig(rig)
    if write(rig_path, rig, args.check):
        changed.append(rig_path)
    for path in changed:
        print(("would change " if args.check else "wrote ") + path)
    return 1 if args.check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
