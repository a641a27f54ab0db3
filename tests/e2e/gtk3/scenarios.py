"""What a person does with the survey, and what they must see.

Each scenario gets a Session (the display, the output directory) and starts
the real program itself; every one ends the program and checks its exit
code, so a scenario also proves the program stops cleanly.
"""

import time
from pathlib import Path

from desktop import wait_for
from placement import seeding_ticks, ticks
from screenshots import check_view
from survey_app import CAPTION, Rect

WINDOW_WIDTH, WINDOW_HEIGHT = 426, 191
PARKING_TOP = 1000
QUESTION_VIEW = {
    "Button1": Rect(86, 136, 75, 25),
    "Button2": Rect(265, 136, 75, 25),
    "Button3": Rect(176, PARKING_TOP, 75, 25),
}
VERDICT_VIEW = {
    "Button1": Rect(86, PARKING_TOP, 75, 25),
    "Button3": Rect(176, 136, 75, 25),
}
# Stored top-left corners of the labels, and the widths the large captions
# must fit in.
LABEL_CORNERS = {"Label1": (86, 32), "Label2": (272, 168), "Label3": (8, PARKING_TOP)}
LARGE_CAPTION_WIDTHS = {"Label1": 254, "Label3": 415}
ENTRIES = 30
STALE_TRIALS = 20
PRESS_TRIALS = 10


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def check_equal(actual, expected, what):
    check(actual == expected, f"{what}: expected {expected}, got {actual}")


def check_ends_cleanly(survey):
    code = survey.wait_exit()
    check_equal(code, 0, "exit code")


def uncovered_point(target, covers):
    """A point well inside target that none of covers contains, nearest to
    target's centre; None when it is covered whole."""
    centre = (target.left + target.width / 2, target.top + target.height / 2)
    points = [(x, y) for x in range(target.left + 3, target.right - 3)
              for y in range(target.top + 3, target.bottom - 3)
              if not any(cover.contains(x, y) for cover in covers)]
    if not points:
        return None
    return min(points, key=lambda p: (p[0] - centre[0]) ** 2 + (p[1] - centre[1]) ** 2)


def reachable_point(target, cover):
    """A point of target that cover does not hide: well inside where
    possible, else on the strip cover leaves free; None only when cover lies
    exactly on it."""
    point = uncovered_point(target, [cover])
    if point is not None:
        return point
    free = [(x, y) for x in range(target.left, target.right)
            for y in range(target.top, target.bottom) if not cover.contains(x, y)]
    return free[len(free) // 2] if free else None


def under_yes(survey):
    """No came to rest exactly under Yes (about one jump in 58,000): no
    pointer can reach it there."""
    return survey.rect("Button2") == survey.rect("Button1")


def reachable_survey(session, survey, what):
    """The survey to go on with: this one, or a new start of it where No
    lies exactly under Yes, said in the log."""
    if not under_yes(survey):
        return survey
    print(f"  {what}: No lies exactly under Yes; starting the survey again")
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)
    park_pointer(session)
    return session.start()


def aim_at_no(survey, what):
    """A point of No nothing hides; fails when Yes covers it whole."""
    no, yes = survey.rect("Button2"), survey.rect("Button1")
    point = reachable_point(no, yes)
    check(point is not None, f"{what}: No at {no} lies wholly under Yes at {yes}")
    return point


def corner(rect):
    return rect.left, rect.top


def centre(rect):
    return rect.left + rect.width // 2, rect.top + rect.height // 2


def click_control(session, survey, name):
    x, y = survey.to_screen(*centre(survey.rect(name)))
    session.desktop.move_and_click(x, y)


def park_pointer(session):
    session.desktop.move(5, 5)


def wait_for_view(survey, expected, what):
    wait_for(lambda: all(survey.rect(n) == r for n, r in expected.items()), what, timeout=5)


def enter_no(session, survey, what="entry"):
    """Moves the pointer onto a part of No that Yes does not cover; returns
    No's place before and after its jump."""
    before = survey.rect("Button2")
    point = aim_at_no(survey, what)
    session.desktop.move(*survey.to_screen(*point))
    after = wait_for(lambda: (r := survey.rect("Button2")) != before and r,
                     f"No to jump away from {before}", timeout=5)
    return before, after


def check_jump(before, after, entry):
    what = f"entry {entry}: No moved from {before} to {after}"
    check(after.width == 75 and after.height == 25, f"{what}: size changed")
    check(0 <= after.left <= WINDOW_WIDTH - 75 and 0 <= after.top <= WINDOW_HEIGHT - 25,
          f"{what}: not wholly inside the window")
    check(after.left >= before.right or after.right <= before.left,
          f"{what}: the new span overlaps the old one")


def settle():
    """Time for the program to handle what it has been sent after the first
    sign of it."""
    time.sleep(0.3)


def check_seeded(before, after, first, what):
    """The placement is the one a tick since `first` gives, accepted from
    the old left edge."""
    last = ticks()
    check(seeding_ticks(after, before.left, first, last),
          f"{what}: no tick in {first}..{last} ms draws {after} from a left edge of {before.left}")


def settled_focus(survey, what):
    """The control with the keyboard focus, once one has it."""
    return wait_for(survey.focused, f"a control to have the focus {what}", timeout=5)


def check_focus_kept(survey, focus, what):
    """A spent press must not reach the button: GTK would give it the focus."""
    check_equal(survey.focused(), focus, f"the focus after {what}")


def off_button(rect, x):
    """A point just beside the button, above it where there is room."""
    return (x, rect.top - 3) if rect.top >= 3 else (x, rect.bottom + 2)


# -- scenarios ---------------------------------------------------------------

def geometry(session):
    """Exact window and button geometry, centring, no frame, initial focus."""
    park_pointer(session)
    survey = session.start()
    window = survey.window()
    screen = session.screen
    check_equal((window.width, window.height), (WINDOW_WIDTH, WINDOW_HEIGHT), "window size")
    check_equal((window.left, window.top),
                ((screen[0] - WINDOW_WIDTH) // 2, (screen[1] - WINDOW_HEIGHT) // 2),
                "window position (centred)")
    xid = session.desktop.window_of(survey.process.pid)
    check_equal(session.desktop.geometry(xid), (window.left, window.top, window.width,
                                                 window.height), "X window geometry")
    check_equal(survey.frame.name, CAPTION, "window title")
    # _MOTIF_WM_HINTS: flags = decorations given, decorations = none.
    hints = session.desktop.property(xid, "_MOTIF_WM_HINTS").split("=")[-1]
    fields = [int(v, 16) for v in hints.replace(" ", "").split(",")]
    check(fields[0] & 2 and fields[2] == 0, f"the window asks for decorations: {hints}")
    icons = session.desktop.property(xid, "_NET_WM_ICON")
    for size in (16, 32, 48):
        check(f"Icon ({size} x {size})" in icons, f"no {size} x {size} window icon: {icons[:80]}")
    for name, rect in QUESTION_VIEW.items():
        check_equal(survey.rect(name), rect, name)
    for name, (left, top) in LABEL_CORNERS.items():
        if top == PARKING_TOP:
            check(not survey.showing(name), f"{name} is showing while parked")
            continue
        rect = survey.rect(name)
        check_equal(corner(rect), (left, top), f"{name} corner")
        check(rect.width > 0 and rect.height > 0, f"{name} is empty: {rect}")
        check(rect.right <= WINDOW_WIDTH, f"{name} runs out of the window: {rect}")
    for name, width in LARGE_CAPTION_WIDTHS.items():
        if survey.showing(name):
            check(survey.rect(name).width <= width, f"{name} wider than its box: {survey.rect(name)}")
    wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus at start", timeout=5)
    session.desktop.request_close(xid)
    check_ends_cleanly(survey)


def evade(session):
    """No jumps clear of the pointer on every entry and cannot be clicked."""
    park_pointer(session)
    survey = session.start()
    for entry in range(1, ENTRIES + 1):
        survey = reachable_survey(session, survey, f"entry {entry}")
        first = ticks()
        before, after = enter_no(session, survey, f"entry {entry}")
        check_jump(before, after, entry)
        check_seeded(before, after, first, f"entry {entry}")
    # A click where No is: the press follows the motion that makes it jump.
    survey = reachable_survey(session, survey, "the click")
    before = survey.rect("Button2")
    point = aim_at_no(survey, "the click")
    session.desktop.move_and_click(*survey.to_screen(*point))
    wait_for(lambda: survey.rect("Button2") != before, "No to jump before the click")
    # Events are handled in order: once a later entry has been handled, so
    # has the click. Where the click's jump left No exactly under Yes, Tab
    # onto No stands in for the entry no pointer can make.
    if under_yes(survey):
        print("  the click: No lies exactly under Yes; Tab stands in for the entry after it")
        session.desktop.keys("Tab")
        wait_for(lambda: survey.focused() == "Button2", "No to have the focus after Tab")
    else:
        enter_no(session, survey, "the entry after the click")
    check(survey.running(), "a click on No's place closed the program")
    check_equal(survey.rect("Button1"), QUESTION_VIEW["Button1"], "Yes after clicking at No")
    check_equal(corner(survey.rect("Label1")), LABEL_CORNERS["Label1"], "question after the click")
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)


def answer_yes(session):
    """Yes shows the verdict and Exit; Exit ends the program with code 0."""
    park_pointer(session)
    survey = session.start()
    click_control(session, survey, "Button1")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view")
    check_equal(corner(survey.rect("Label3")), (8, 40), "verdict corner")
    check(survey.rect("Label3").width <= LARGE_CAPTION_WIDTHS["Label3"],
          f"the verdict is wider than its box: {survey.rect('Label3')}")
    for name in ("Button1", "Button2"):
        check_equal(survey.rect(name).top, PARKING_TOP, f"{name} top after Yes")
    check(not survey.showing("Label1"), "the question is showing after Yes")
    check_equal(corner(survey.rect("Label2")), LABEL_CORNERS["Label2"], "credit line after Yes")
    check_equal((survey.window().width, survey.window().height), (WINDOW_WIDTH, WINDOW_HEIGHT),
                "window size after Yes")
    click_control(session, survey, "Button3")
    check_ends_cleanly(survey)


def _keyboard_session(session):
    park_pointer(session)
    survey = session.start()
    wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus")
    return survey


def _press(session, survey, key, focus):
    session.desktop.keys(key)
    wait_for(lambda: survey.focused() == focus, f"{focus} to have the focus after {key}")


def keyboard_no(session):
    """No reached without the pointer closes the program at once."""
    survey = _keyboard_session(session)
    _press(session, survey, "Tab", "Button2")
    check_equal(survey.rect("Button2"), QUESTION_VIEW["Button2"], "No after Tab (no jump)")
    session.desktop.keys("space")
    check_ends_cleanly(survey)


def keyboard_chain(session):
    """Tab and Shift+Tab follow Yes, No, Exit, also while Exit is parked."""
    survey = _keyboard_session(session)
    _press(session, survey, "Tab", "Button2")
    _press(session, survey, "Tab", "Button3")
    _press(session, survey, "shift+Tab", "Button2")
    _press(session, survey, "shift+Tab", "Button1")
    _press(session, survey, "shift+Tab", "Button3")
    check_equal(survey.rect("Button3"), QUESTION_VIEW["Button3"], "Exit stays parked")
    session.desktop.keys("Return")
    check_ends_cleanly(survey)


def keyboard_after_yes(session):
    """After Yes, the parked Yes and No still take the keyboard."""
    survey = _keyboard_session(session)
    session.desktop.keys("space")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view")
    session.desktop.keys("space")  # Yes again: the same five moves
    _press(session, survey, "Tab", "Button2")
    check_equal(survey.rect("Label3").top, 40, "verdict after Yes again")
    check(all(survey.rect(n) == r for n, r in VERDICT_VIEW.items()), "view after Yes again")
    session.desktop.keys("space")
    check_ends_cleanly(survey)


def close_request(session):
    """The window manager's close ends the program with code 0."""
    park_pointer(session)
    survey = session.start()
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)


def appear_under_pointer(session):
    """The window opens under a still pointer that rests where No will be.
    No must leave the pointer by the first press at latest, with no motion
    at all, and that press must not reach No."""
    stored = QUESTION_VIEW["Button2"]
    point = (stored.left + 40, stored.top + 12)
    x = (session.screen[0] - WINDOW_WIDTH) // 2 + point[0]
    y = (session.screen[1] - WINDOW_HEIGHT) // 2 + point[1]
    session.desktop.move(x, y)
    first = ticks()
    survey = session.start()
    check_equal(survey.to_screen(*point), (x, y), "the window's place")
    focus = settled_focus(survey, "before the press")
    # A press where the pointer already is: no motion comes before it.
    session.desktop.move_press(x, y)
    after = wait_for(lambda: not (r := survey.rect("Button2")).contains(*point) and r,
                     "No to leave the still pointer", timeout=5)
    settle()
    check_equal(session.desktop.pointer(), (x, y), "the pointer (it never moved)")
    check(survey.running(), "a press on No under a still pointer closed the program")
    after = survey.rect("Button2")
    check_jump(stored, after, 1)
    check_seeded(stored, after, first, "the jump from the still pointer")
    check_focus_kept(survey, focus, "the press under the still pointer")
    check_equal(survey.rect("Button1"), QUESTION_VIEW["Button1"], "Yes")
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)


def stale_enter(session):
    """Onto No, off and on again, all read in one go: the enters after the
    first were queued for the place No has left, and must not move it again."""
    park_pointer(session)
    survey = session.start()
    for trial in range(1, STALE_TRIALS + 1):
        survey = reachable_survey(session, survey, f"trial {trial}")
        before = survey.rect("Button2")
        point = aim_at_no(survey, f"trial {trial}")
        on = survey.to_screen(*point)
        off = survey.to_screen(*off_button(before, point[0]))
        first = ticks()
        session.desktop.moves([on, off, on, off, on])
        after = wait_for(lambda: (r := survey.rect("Button2")) != before and r,
                         f"trial {trial}: No to jump away from {before}", timeout=5)
        settle()
        after = survey.rect("Button2")
        check_jump(before, after, trial)
        check_seeded(before, after, first, f"trial {trial}: one jump from {before}")
    check(survey.running(), "the program ended")
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)


def press_without_enter(session):
    """A move onto No with a press and release right behind it, read in one
    go: the press comes after the enter has moved No, where No was. No
    jumps, and the press neither clicks nor takes the focus."""
    park_pointer(session)
    survey = session.start()
    for trial in range(1, PRESS_TRIALS + 1):
        survey = reachable_survey(session, survey, f"press {trial}")
        before = survey.rect("Button2")
        point = aim_at_no(survey, f"press {trial}")
        focus = settled_focus(survey, f"before press {trial}")
        first = ticks()
        session.desktop.move_press(*survey.to_screen(*point))
        wait_for(lambda: survey.rect("Button2") != before,
                 f"press {trial}: No to jump away from {before}", timeout=5)
        settle()
        check(survey.running(), f"press {trial} on No closed the program")
        after = survey.rect("Button2")
        check_jump(before, after, trial)
        check_seeded(before, after, first, f"press {trial}")
        check_focus_kept(survey, focus, f"press {trial}")
        check_equal(survey.rect("Button1"), QUESTION_VIEW["Button1"], f"Yes after press {trial}")
        park_pointer(session)
    session.desktop.request_close(session.desktop.window_of(survey.process.pid))
    check_ends_cleanly(survey)


def no_narrow_face(session):
    """Without any narrow face the large captions shrink into their boxes."""
    park_pointer(session)
    survey = session.start(narrow_face=False)
    click_control(session, survey, "Button1")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view")
    for name, width in LARGE_CAPTION_WIDTHS.items():
        rect = survey.rect(name)
        check(0.8 * width <= rect.width <= width, f"{name} does not fit its box: {rect}")
        check(rect.right <= WINDOW_WIDTH, f"{name} runs out of the window: {rect}")
    click_control(session, survey, "Button3")
    check_ends_cleanly(survey)


def _grab_window(session, survey):
    window = survey.window()
    return lambda: session.desktop.screenshot((window.left, window.top, window.width,
                                               window.height))


CAPITAL_ROWS = range(43, 46)


def drawn_rows(image, box, darker_than=96):
    """Rows of the box with any dark pixel: the drawn height of its text."""
    gray = image.convert("L")
    left, top, right, bottom = box
    return sum(1 for y in range(top, bottom)
               if any(gray.getpixel((x, y)) < darker_than for x in range(left, right)))


def capital_rows(grab, box, timeout=5.0):
    """The drawn height once it is as expected, or the last one seen when
    the time is up (the first frame may still be on its way)."""
    deadline = time.monotonic() + timeout
    while True:
        rows = drawn_rows(grab(), box)
        if rows in CAPITAL_ROWS or time.monotonic() > deadline:
            return rows
        time.sleep(0.05)


def screenshots(session):
    """The question and verdict views look as in the references."""
    park_pointer(session)
    survey = session.start()
    session.desktop.focus(session.desktop.window_of(survey.process.pid))
    # The size of the large type, apart from the reference: the "Т" that opens
    # the question, a 64-pixel em, stands 44 pixels high (Liberation Sans
    # Narrow's cap height is 1409/2048 em).
    label = survey.rect("Label1")
    rows = capital_rows(_grab_window(session, survey),
                        (label.left, label.top, label.left + 34, label.bottom))
    check(rows in CAPITAL_ROWS, f"the question's capital is {rows} px high, 44 expected for a 64 px em")
    check_view("question", _grab_window(session, survey), session.out, session.update)
    click_control(session, survey, "Button1")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view")
    park_pointer(session)
    check_view("verdict", _grab_window(session, survey), session.out, session.update)
    click_control(session, survey, "Button3")
    check_ends_cleanly(survey)


def demo(session):
    """A short play for people without a display: screenshots of both views."""
    park_pointer(session)
    survey = session.start()
    session.desktop.focus(session.desktop.window_of(survey.process.pid))
    out = Path(session.out)
    out.mkdir(parents=True, exist_ok=True)
    grab = _grab_window(session, survey)
    wait_for(lambda: grab().getbbox(), "the window to be drawn")
    grab().save(out / "question.png")
    for _ in range(5):
        if under_yes(survey):
            break
        enter_no(session, survey)
    click_control(session, survey, "Button1")
    wait_for_view(survey, VERDICT_VIEW, "the verdict view")
    park_pointer(session)
    grab().save(out / "verdict.png")
    click_control(session, survey, "Button3")
    check_ends_cleanly(survey)
    print(f"  screenshots: {out / 'question.png'} and {out / 'verdict.png'}")


SCENARIOS = {f.__name__: f for f in (
    geometry, evade, answer_yes, keyboard_no, keyboard_chain, keyboard_after_yes, close_request,
    appear_under_pointer, stale_enter, press_without_enter, no_narrow_face, screenshots)}
EXTRA = {"demo": demo}
