"""What a screen reader finds in the survey, read through AT-SPI.

A label on the parking row lies far below the window: it must not be in the
reader's view (not "showing") until it comes into the window, and it must
come into view once, as one showing event the reader speaks. Buttons stay
showing wherever they lie, because Tab still takes the focus to them.
"""

import time

import pyatspi
from gi.repository import GLib

from desktop import wait_for
from scenarios import (VERDICT_VIEW, check, check_ends_cleanly, check_equal, click_control,
                       park_pointer, wait_for_view)
from survey_app import TEXTS

# What a reader finds at start and in the verdict view.
QUESTION_SHOWING = {"Label1", "Label2", "Button1", "Button2", "Button3"}
VERDICT_SHOWING = {"Label2", "Label3", "Button1", "Button2", "Button3"}


class ShowingEvents:
    """Every change of a control's showing state, as (name, now showing),
    in the order the reader hears them."""

    def __init__(self):
        self.seen = []
        self._names = {text: name for name, text in TEXTS.items()}
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:showing")

    def _heard(self, event):
        name = self._names.get(event.source.name) if event.source is not None else None
        if name:
            self.seen.append((name, bool(event.detail1)))

    def pump(self, seconds):
        """Hears whatever arrives within that time."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.01)

    def of(self, name):
        return [showing for seen, showing in self.seen if seen == name]

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, "object:state-changed:showing")


def showing(survey):
    """The controls a reader finds showing, and those it finds visible."""
    visible = {n for n, accessible in survey.controls.items()
               if survey._state(accessible).contains(pyatspi.STATE_VISIBLE)}
    return {n for n in survey.controls if survey.showing(n)}, visible


def parked_labels(session):
    """The parked verdict is visible but not showing until Yes; then it is
    showing, announced by one event, and the question has left the view."""
    park_pointer(session)
    survey = session.start()
    now_showing, visible = showing(survey)
    check_equal(now_showing, QUESTION_SHOWING, "showing at start")
    check_equal(visible, set(TEXTS), "visible at start (nothing is hidden)")
    check(survey._state(survey.controls["Button3"]).contains(pyatspi.STATE_FOCUSABLE),
          "the parked Exit is not focusable")
    events = ShowingEvents()
    try:
        click_control(session, survey, "Button1")
        wait_for_view(survey, VERDICT_VIEW, "the verdict view")
        wait_for(lambda: showing(survey)[0] == VERDICT_SHOWING, "the verdict view to be showing",
                 timeout=5)
        check_equal(survey.rect("Label3").top, 40, "the verdict's place once showing")
        # Yes again, from the keyboard (the parked Yes keeps the focus).
        session.desktop.keys("space")
        events.pump(1.0)
        print(f"  heard: {events.seen}")
        check_equal(events.of("Label3"), [True], "showing events of the verdict")
        check_equal(events.of("Label1"), [False], "showing events of the question")
        check_equal([n for n, _ in events.seen if n.startswith("Button")], [],
                    "showing events of buttons")
        check_equal(showing(survey), (VERDICT_SHOWING, set(TEXTS)), "showing and visible after Yes twice")
    finally:
        events.close()
    click_control(session, survey, "Button3")
    check_ends_cleanly(survey)


SCENARIOS = {f.__name__: f for f in (parked_labels,)}
