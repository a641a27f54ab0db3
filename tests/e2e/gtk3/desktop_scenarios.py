"""What happens on a desktop with other windows and a window manager: the
first click after another window had the keyboard, and many starts under a
pointer that rests where No opens.
"""

import subprocess

from desktop import end_process, wait_for
from scenarios import (QUESTION_VIEW, VERDICT_VIEW, WINDOW_HEIGHT, WINDOW_WIDTH, check,
                       check_ends_cleanly, click_control, park_pointer, wait_for_view)

STILL_POINTER_STARTS = 20
# What GLib and GTK print when something is called wrongly.
COMPLAINTS = ("CRITICAL", "WARNING", "Gtk-", "Gdk-", "GLib-")


def check_no_complaints(survey):
    said = [line for line in survey.log().splitlines() if any(c in line for c in COMPLAINTS)]
    check(not said, "complaints on standard error:\n" + "\n".join(said))


def _root_and_parent(session, xid):
    tree = subprocess.run(["xwininfo", "-children", "-id", str(xid)], env=session.desktop.env,
                          capture_output=True, text=True, check=True).stdout
    ids = {line.split(":")[0].strip(): int(line.split("id:")[1].split()[0], 16)
           for line in tree.splitlines() if "window id:" in line}
    return ids["Root window id"], ids["Parent window id"]


def no_frame(session):
    """The window manager draws no frame around the window: no border, no
    title bar, the window stays where it centred itself, and nothing
    complains on standard error."""
    park_pointer(session)
    survey = session.start()
    xid = session.desktop.window_of(survey.process.pid)
    # "_NET_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0" (left, right, top, bottom),
    # where the window manager tells it at all.
    extents = session.desktop.property(xid, "_NET_FRAME_EXTENTS")
    if "=" in extents:
        sizes = [int(v) for v in extents.split("=")[1].split(",")]
        check(sizes == [0, 0, 0, 0], f"the window manager framed the window: {extents}")
    # A frame is a parent window larger than ours.
    root, parent = _root_and_parent(session, xid)
    if parent != root:
        _, _, width, height = session.desktop.geometry(parent)
        check((width, height) == (WINDOW_WIDTH, WINDOW_HEIGHT),
              f"the window sits in a {width} x {height} frame")
    window = survey.window()
    check((window.left, window.top) == ((session.screen[0] - WINDOW_WIDTH) // 2,
                                        (session.screen[1] - WINDOW_HEIGHT) // 2),
          f"the window is not centred: {window}")
    session.desktop.request_close(xid)
    check_ends_cleanly(survey)
    check_no_complaints(survey)


def _other_window(session):
    """Another program's window in the top-left corner, away from ours."""
    # xev's window takes the keyboard when clicked, under every window manager.
    process = subprocess.Popen(["xev", "-name", "other", "-geometry", "200x100+0+0"],
                               env=session.desktop.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def find():
        # xev does not tell its pid; its title is its own.
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^other$"],
                                env=session.desktop.env, capture_output=True, text=True,
                                check=False)
        return int(result.stdout.split()[0]) if result.stdout.split() else None
    try:
        return process, wait_for(find, "another program's window")
    except BaseException:
        end_process(process)
        raise


def first_click_elsewhere(session):
    """Another window had the keyboard: the first click on Yes answers."""
    park_pointer(session)
    survey = session.start()
    wait_for(lambda: survey.focused() == "Button1", "Yes to have the focus at start", timeout=5)
    other, xid = _other_window(session)
    try:
        # Clicked into, as a person gives a window the keyboard.
        left, top, _, _ = session.desktop.geometry(xid)
        session.desktop.move_and_click(left + 4, top + 4)
        wait_for(lambda: survey.focused() is None, "the survey to lose the keyboard", timeout=5)
        click_control(session, survey, "Button1")
        wait_for_view(survey, VERDICT_VIEW, "the verdict view after one click")
        click_control(session, survey, "Button3")
        check_ends_cleanly(survey)
    finally:
        end_process(other)


def _pointer_on_no(session):
    no = QUESTION_VIEW["Button2"]
    return ((session.screen[0] - WINDOW_WIDTH) // 2 + no.left + 40,
            (session.screen[1] - WINDOW_HEIGHT) // 2 + no.top + 12)


def still_pointer_starts(session):
    """Started again and again under a pointer resting where No opens, No is
    away from the pointer after the first motion (even starts) or the first
    press (odd ones) at the latest, and the press never reaches it."""
    x, y = _pointer_on_no(session)
    stayed = []
    for start in range(STILL_POINTER_STARTS):
        session.desktop.move(x, y)
        survey = session.start()
        if start % 2 == 0:
            session.desktop.move(x + 1, y)
        else:
            session.desktop.click()
        pointer = session.desktop.pointer()

        def left_pointer():
            no = survey.rect("Button2")
            at = survey.to_screen(no.left, no.top)
            return no != QUESTION_VIEW["Button2"] and not (
                at[0] <= pointer[0] < at[0] + no.width and at[1] <= pointer[1] < at[1] + no.height)
        try:
            wait_for(left_pointer, "No to leave the pointer", timeout=3)
        except AssertionError:
            stayed.append(f"{start} ({'press' if start % 2 else 'motion'})")
        check(survey.running(), f"start {start}: a press on No closed the program")
        session.desktop.request_close(session.desktop.window_of(survey.process.pid))
        check_ends_cleanly(survey)
    check(not stayed, f"No stayed under the pointer in {len(stayed)} of {STILL_POINTER_STARTS} "
                      f"starts: {', '.join(stayed)}")


SCENARIOS = {f.__name__: f for f in (no_frame, first_click_elsewhere, still_pointer_starts)}

