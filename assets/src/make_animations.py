import json, sys
OUT = sys.argv[1]
FR = 60

def st(v): return {"a": 0, "k": v}
def ease(x1=0.33, y1=0.0, x2=0.67, y2=1.0, n=1):
    return {"o": {"x": [x1]*n, "y": [y1]*n}, "i": {"x": [x2]*n, "y": [y2]*n}}
def anim(keys, n=1, curve=None):
    """keys: list of (frame, value); values are lists. Each segment eases."""
    ks = []
    for idx, (t, v) in enumerate(keys):
        k = {"t": t, "s": v if isinstance(v, list) else [v]}
        if idx < len(keys) - 1:
            c = curve[idx] if curve else ease(n=n)
            k.update(c)
        ks.append(k)
    return {"a": 1, "k": ks}

def rgb(h):
    h = h.lstrip('#'); return [round(int(h[i:i+2], 16)/255, 4) for i in (0, 2, 4)] + [1]

def tr(p=(0, 0), a=(0, 0), s=(100, 100), r=0, o=100):
    return {"ty": "tr", "p": st(list(p)), "a": st(list(a)), "s": st(list(s)),
            "r": st(r), "o": st(o), "sk": st(0), "sa": st(0)}

def ks(p=None, a=(0, 0, 0), s=None, r=None, o=None):
    return {"o": o or st(100), "r": r or st(0), "p": p or st([100, 100, 0]),
            "a": st(list(a)), "s": s or st([100, 100, 100])}

def ellipse(w, h, p=(0, 0)): return {"ty": "el", "d": 1, "p": st(list(p)), "s": st([w, h])}
def path(pts, closed=False):
    z = [[0, 0] for _ in pts]
    return {"ty": "sh", "ks": st({"i": z, "o": [list(q) for q in z], "v": [list(q) for q in pts], "c": closed})}
def fill(c, o=100): return {"ty": "fl", "c": st(rgb(c)), "o": st(o), "r": 1}
def stroke(c, w, o=100): return {"ty": "st", "c": st(rgb(c)), "o": st(o), "w": st(w), "lc": 2, "lj": 2, "ml": 4}
def trim(s, e, o=0): return {"ty": "tm", "s": s, "e": e, "o": st(o) if not isinstance(o, dict) else o, "m": 1}
def group(name, items, t=None): return {"ty": "gr", "nm": name, "it": items + [t or tr()]}

def layer(ind, name, shapes, op, k=None):
    return {"ddd": 0, "ind": ind, "ty": 4, "nm": name, "sr": 1, "ks": k or ks(), "ao": 0,
            "shapes": shapes, "ip": 0, "op": op, "st": 0, "bm": 0}

def comp(name, op, layers, w=200, h=200):
    return {"v": "5.7.4", "fr": FR, "ip": 0, "op": op, "w": w, "h": h, "nm": name, "ddd": 0,
            "assets": [], "layers": layers}

GREEN, RED, WHITE = "#016241", "#d32f2f", "#ffffff"
POP = [ease(0.3, 0, 0.5, 1.35, 3), ease(0.4, 0, 0.6, 1, 3)]

def badge(name, colour, marks, op):
    # Layers are listed top first: the mark above the disc above the halo.
    halo = layer(3, "halo", [group("halo", [ellipse(170, 170), fill(colour, 100)])], op,
                 ks(s=anim([(0, [60, 60, 100]), (24, [100, 100, 100]), (op - 1, [100, 100, 100])], 3),
                    o=anim([(0, 0), (10, 22), (op - 30, 22), (op - 1, 0)])))
    disc = layer(2, "disc", [group("disc", [ellipse(140, 140), fill(colour)])], op,
                 ks(s=anim([(0, [0, 0, 100]), (16, [110, 110, 100]), (26, [100, 100, 100])], 3, POP)))
    mark = layer(1, "mark", marks, op)
    return comp(name, op, [mark, disc, halo])

def drawn(name, pts, start, end):
    return group(name, [path(pts), trim(st(0), anim([(start, 0), (end, 100)])), stroke(WHITE, 12)])

# success: 90 frames (1.5 s)
OP = 90
success = badge("success", GREEN, [drawn("check", [(-32, 2), (-10, 24), (34, -22)], 18, 42)], OP)

# error: disc pops, the two strokes of the cross draw in, then a short shake
OP = 90
cross = {"ty": "gr", "nm": "cross", "it": [
    drawn("line1", [(-26, -26), (26, 26)], 18, 32),
    drawn("line2", [(26, -26), (-26, 26)], 28, 42),
    tr()]}
error = badge("error", RED, [cross], OP)
error["layers"][0]["ks"] = ks(r=anim([(42, 0), (48, -10), (54, 8), (60, -5), (66, 0)]))

# loading: a green arc turning once a second over a faint track; the arc breathes
OP = 60
lin = [ease(0, 0, 1, 1)]
loading = comp("loading", OP, [
    layer(1, "arc", [group("arc", [ellipse(120, 120),
                                   trim(st(0), anim([(0, 18), (30, 62), (59, 18)]), st(0)),
                                   stroke(GREEN, 14)])], OP,
          ks(r=anim([(0, 0), (OP, 360)], curve=lin))),
    layer(2, "track", [group("track", [ellipse(120, 120), stroke(GREEN, 14, 15)])], OP),
])

# empty cart: the cart outline bobs while its shadow breathes
OP = 120
cart_items = [
    group("body", [path([(-78, -52), (-58, -52), (-36, 30), (50, 30), (70, -32), (-51, -32)]),
                   stroke(GREEN, 9)]),
    group("rail", [path([(-42, 6), (58, 6)]), stroke(GREEN, 7, 45)]),
    group("wheelA", [ellipse(20, 20, (-26, 52)), stroke(GREEN, 8)]),
    group("wheelB", [ellipse(20, 20, (42, 52)), stroke(GREEN, 8)]),
]
bob = [ease(0.45, 0, 0.55, 1, 3)] * 2
cart = comp("empty-cart", OP, [
    layer(1, "cart", cart_items, OP,
          ks(p=anim([(0, [100, 94, 0]), (60, [100, 80, 0]), (119, [100, 94, 0])], 3, bob))),
    layer(2, "shadow", [group("shadow", [ellipse(120, 12), fill("#000000", 12)])], OP,
          ks(p=st([100, 172, 0]),
             s=anim([(0, [100, 100, 100]), (60, [78, 78, 100]), (119, [100, 100, 100])], 3, bob))),
])

for name, c in [("success", success), ("error", error), ("loading", loading), ("empty-cart", cart)]:
    with open(f"{OUT}/{name}.json", "w") as f:
        json.dump(c, f, separators=(",", ":"))
