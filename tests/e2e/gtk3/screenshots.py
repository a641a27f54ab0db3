"""Screenshot comparison with references kept in the repository.

When a view does not match, the actual image, the reference and a
difference image (differing pixels in red over a faded actual) are kept in
the output directory, as GTK's reftests do.
"""

import time
from pathlib import Path

from PIL import Image, ImageChops

REFERENCES = Path(__file__).resolve().parent / "reference"

# Largest difference of a channel still taken as equal; the environment is
# pinned, so only rounding noise is allowed.
TOLERANCE = 2


def differing_pixels(actual, reference):
    if actual.size != reference.size:
        return None
    difference = ImageChops.difference(actual, reference).convert("L")
    mask = difference.point(lambda value: 255 if value > TOLERANCE else 0)
    return mask, sum(1 for value in mask.getdata() if value)


def _difference_image(actual, mask):
    faded = Image.blend(actual, Image.new("RGB", actual.size, "white"), 0.7)
    faded.paste(Image.new("RGB", actual.size, (255, 0, 0)), mask=mask)
    return faded


def check_view(name, grab, out_dir, update=False, timeout=5.0):
    """Compares grab() with reference/<name>.png until it matches or the
    time is up (the last frame may still be on its way)."""
    reference_path = REFERENCES / f"{name}.png"
    if update:
        grab().save(reference_path)
        print(f"wrote {reference_path}")
        return
    if not reference_path.exists():
        raise AssertionError(f"no reference {reference_path}; run with --update-references")
    reference = Image.open(reference_path).convert("RGB")
    deadline = time.monotonic() + timeout
    while True:
        actual = grab()
        result = differing_pixels(actual, reference)
        if result is not None and result[1] == 0:
            return
        if time.monotonic() > deadline:
            break
        time.sleep(0.05)
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    actual.save(out / f"{name}.actual.png")
    reference.save(out / f"{name}.reference.png")
    if result is None:
        raise AssertionError(f"view {name}: size {actual.size} differs from the reference's "
                             f"{reference.size}; images in {out}")
    mask, count = result
    _difference_image(actual, mask).save(out / f"{name}.diff.png")
    raise AssertionError(f"view {name}: {count} pixels differ from the reference; "
                         f"actual, reference and diff images in {out}")
