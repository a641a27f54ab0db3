"""Scaled text: with the system's text drawn larger, the whole window grows
with it and every caption stays inside its control."""

from scenarios import (LABEL_CORNERS, QUESTION_VIEW, VERDICT_VIEW, WINDOW_HEIGHT, WINDOW_WIDTH,
                       check, check_ends_cleanly, check_equal, click_control, park_pointer,
                       wait_for_view)
from survey_app import Rect

# 120, 144 and 192 dpi.
TEXT_SCALES = (1.25, 1.5, 2.0)


def scaled(value, scale):
    return int(value * scale + 0.5)


def scaled_rect(rect, scale):
    left, top = scaled(rect.left, scale), scaled(rect.top, scale)
    return Rect(left, top, scaled(rect.right, scale) - left, scaled(rect.bottom, scale) - top)


def drawn_text(session, survey, rect, margin=30):
    """The horizontal span of dark (text) pixels on a control's rows, looked
    for a margin to either side of it; GTK tells no text extents for a
    button's caption."""
    left, top = survey.to_screen(rect.left - margin, rect.top)
    band = session.desktop.screenshot((left, top, rect.width + 2 * margin, rect.height)).convert("L")
    columns = [x for x in range(band.width)
               if any(band.getpixel((x, y)) < 100 for y in range(band.height))]
    if not columns:
        return None
    return Rect(rect.left - margin + columns[0], rect.top, columns[-1] - columns[0] + 1, rect.height)


def check_captions_inside(session, survey, names, scale):
    window = Rect(0, 0, scaled(WINDOW_WIDTH, scale), scaled(WINDOW_HEIGHT, scale))
    for name in names:
        control = survey.rect(name)
        text = survey.text_rect(name) or drawn_text(session, survey, control)
        check(text is not None and text.width > 0, f"{name}: no caption seen at {scale}")
        inside = (control.left <= text.left and text.right <= control.right and
                  control.top <= text.top and text.bottom <= control.bottom)
        check(inside, f"{name} at text scale {scale}: caption {text} outside its control {control}")
        check(window.left <= control.left and control.right <= window.right,
              f"{name} at text scale {scale}: {control} leaves the window {window}")


def scaled_text(session):
    """At 120, 144 and 192 dpi the window, its controls and their fonts grow
    together; GDK_SCALE=2, which GTK scales itself, doubles the window."""
    for scale in TEXT_SCALES:
        park_pointer(session)
        survey = session.start(env={"GDK_DPI_SCALE": str(scale)})
        window = survey.window()
        check_equal((window.width, window.height),
                    (scaled(WINDOW_WIDTH, scale), scaled(WINDOW_HEIGHT, scale)), f"window at {scale}")
        for name, rect in QUESTION_VIEW.items():
            check_equal(survey.rect(name), scaled_rect(rect, scale), f"{name} at {scale}")
        check_captions_inside(session, survey, ["Button1", "Button2", *LABEL_CORNERS.keys() - {"Label3"}], scale)
        click_control(session, survey, "Button1")
        wait_for_view(survey, {n: scaled_rect(r, scale) for n, r in VERDICT_VIEW.items()},
                      f"the verdict view at {scale}")
        check_captions_inside(session, survey, ["Button3", "Label2", "Label3"], scale)
        click_control(session, survey, "Button3")
        check_ends_cleanly(survey)

    park_pointer(session)
    survey = session.start(env={"GDK_SCALE": "2"})
    xid = session.desktop.window_of(survey.process.pid)
    geometry = session.desktop.geometry(xid)
    check_equal(geometry[2:], (2 * WINDOW_WIDTH, 2 * WINDOW_HEIGHT), "window at GDK_SCALE=2")
    session.desktop.request_close(xid)
    check_ends_cleanly(survey)


SCENARIOS = {"scaled_text": scaled_text}
