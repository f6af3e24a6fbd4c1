"""The options screen: the player's driving, camera and sound settings and the key bindings.

Values and binding captions are filled in by the game; the texts here are what a fresh profile shows."""

# Setting rows: the widget name the game fills, the caption, the fresh-profile value.
SETTINGS = [
    ("steer", "Steering sensitivity", "1.00x"),
    ("deadzone", "Stick dead zone", "0%"),
    ("fov", "Field of view", "60\u00b0"),
    ("sound", "Sound volume", "100%"),
    ("music", "Music volume", "100%"),
    ("camera", "Camera angle", "Full View Camera"),
    ("graphics", "Graphics", "High"),
]

# Binding buttons, in the order the game numbers them.
BINDINGS = [
    ("Steer left", "A / Left"),
    ("Steer right", "D / Right"),
    ("Accelerate", "W / Up"),
    ("Brake", "S / Down"),
    ("Handbrake", "L Shift / R Shift / Space"),
    ("Camera", "C"),
    ("Trailer", "Q"),
    ("Siren", "E"),
]

# The card is narrow enough for a 4:3 screen (960 reference pixels across): settings on the left,
# bindings on the right.
CARD_W = 940
ROW_TOP, ROW_STEP, ROW_H = 124, 66, 52
BIND_STEP, BIND_H = 56, 46
LEFT, RIGHT, RIGHT_W = 30, 530, 380


def _label(pos, size, text, **extra):
    w = {"type": "label", "anchor": "TopLeft", "size": size, "pos": pos, "text": text, "fontSize": 24}
    w.update(extra)
    return w


def _button(pos, size, text, action, style="secondary", **extra):
    w = {"type": "button", "anchor": "TopLeft", "size": size, "pos": pos, "style": style, "action": action,
         "text": text, "fontSize": 24}
    w.update(extra)
    return w


def options_screen():
    children = [
        {"type": "label", "anchor": "Top", "size": [600, 60], "pos": [0, 14], "text": "[b]Options[/b]",
         "fontSize": 42},
        _label([LEFT, ROW_TOP - 42], [480, 34], "[b]Driving, camera and sound[/b]", fontSize=20,
               color="#C9D3E6"),
        _label([RIGHT, ROW_TOP - 42], [RIGHT_W, 34], "[b]Keys and controller buttons[/b]", fontSize=20,
               color="#C9D3E6"),
    ]
    for i, (name, caption, value) in enumerate(SETTINGS):
        y = ROW_TOP + i * ROW_STEP
        children.append(_label([LEFT, y], [214, ROW_H], caption, align="left", valign="middle", fontSize=21))
        children.append(_button([LEFT + 218, y], [ROW_H, ROW_H], "[b]-[/b]", "OptionsAdjust", param=i * 2,
                                fontSize=28))
        children.append(_label([LEFT + 274, y], [150, ROW_H], "[b]%s[/b]" % value, name="value_" + name,
                               align="center", valign="middle", fontSize=19))
        children.append(_button([LEFT + 428, y], [ROW_H, ROW_H], "[b]+[/b]", "OptionsAdjust",
                                param=i * 2 + 1, fontSize=28))
    for i, (caption, keys) in enumerate(BINDINGS):
        y = ROW_TOP + i * BIND_STEP
        children.append(_button([RIGHT, y], [RIGHT_W, BIND_H], "%s: %s" % (caption, keys), "OptionsRebind",
                                name="bind_%d" % i, param=i, fontSize=18, align="left"))
    bottom = ROW_TOP + len(BINDINGS) * BIND_STEP + 8
    children.append(_button([RIGHT, bottom], [RIGHT_W, BIND_H + 8], "Reset keys", "OptionsResetBindings",
                            fontSize=22, icon="cross"))
    children.append(_button([LEFT, bottom], [480, BIND_H + 8], "[b]Back[/b]", "OptionsBack", style="primary",
                            fontSize=26, icon="arrow-left"))
    return {
        "schemaVersion": 1,
        "screen": "Options",
        "backdrop": "dim",
        "startingSelection": 0,
        "widgets": [{"type": "panel", "anchor": "Center", "size": [CARD_W, bottom + BIND_H + 8 + 28],
                     "style": "card", "children": children}],
    }
