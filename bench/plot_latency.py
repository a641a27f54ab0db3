"""Draws the jump-latency distributions as cumulative curves on a log time
axis, with the two goals marked. Uses PIL only, which the test tools
already install."""

import math

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 960, 560
LEFT, RIGHT, TOP, BOTTOM = 80, 30, 50, 70
LOW, HIGH = 1e-4, 100.0  # milliseconds
COLOURS = [(31, 119, 180), (255, 127, 14), (44, 160, 44), (214, 39, 40), (148, 103, 189),
           (140, 86, 75)]


def _font(size):
    for name in ("DejaVuSans.ttf", "LiberationSans-Regular.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def _x(ms):
    ms = min(max(ms, LOW), HIGH)
    span = math.log10(HIGH) - math.log10(LOW)
    return LEFT + (math.log10(ms) - math.log10(LOW)) / span * (WIDTH - LEFT - RIGHT)


def _y(fraction):
    return TOP + (1 - fraction) * (HEIGHT - TOP - BOTTOM)


def draw(series, path, title):
    """series: list of (label, samples in ms)."""
    image = Image.new("RGB", (WIDTH, HEIGHT), "white")
    pen = ImageDraw.Draw(image)
    small, big = _font(13), _font(16)
    pen.text((LEFT, 15), title, fill="black", font=big)
    for exponent in range(int(math.log10(LOW)), int(math.log10(HIGH)) + 1):
        x = _x(10.0 ** exponent)
        pen.line([(x, TOP), (x, HEIGHT - BOTTOM)], fill=(225, 225, 225))
        label = f"{10.0 ** exponent:g}"
        pen.text((x - 3 * len(label), HEIGHT - BOTTOM + 6), label, fill="black", font=small)
    for step in range(0, 11):
        y = _y(step / 10)
        pen.line([(LEFT, y), (WIDTH - RIGHT, y)], fill=(235, 235, 235))
        pen.text((LEFT - 40, y - 7), f"{step * 10}%", fill="black", font=small)
    pen.rectangle([LEFT, TOP, WIDTH - RIGHT, HEIGHT - BOTTOM], outline="black")
    pen.text((WIDTH / 2 - 150, HEIGHT - 30), "time per jump (ms, log scale)", fill="black", font=small)
    for goal, name in ((6.0, "p99 goal 6 ms"), (16.7, "one frame 16.7 ms")):
        x = _x(goal)
        for y in range(TOP, HEIGHT - BOTTOM, 8):
            pen.line([(x, y), (x, y + 4)], fill=(90, 90, 90))
        pen.text((x + 3, TOP + 4 if goal < 10 else TOP + 20), name, fill=(90, 90, 90), font=small)
    for index, (label, samples) in enumerate(series):
        if not samples:
            continue
        colour = COLOURS[index % len(COLOURS)]
        ordered = sorted(samples)
        points = []
        count = len(ordered)
        stride = max(1, count // 2000)
        for i in range(0, count, stride):
            points.append((_x(ordered[i]), _y((i + 1) / count)))
        points.append((_x(ordered[-1]), _y(1.0)))
        pen.line(points, fill=colour, width=2)
        y = TOP + 40 + 20 * index
        pen.line([(LEFT + 12, y + 7), (LEFT + 40, y + 7)], fill=colour, width=3)
        pen.text((LEFT + 46, y), label, fill="black", font=small)
    image.save(path)
