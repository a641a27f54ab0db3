"""Where No must land, computed from the tick the program seeds with.

Each attempt re-seeds MT19937 with the millisecond tick and takes its first
two outputs, so a placement is a function of the tick alone. The program's
tick is the monotonic clock in milliseconds, which this process reads too:
a jump's placement must be the one some tick between the entry and its
sighting gives.
"""

import time

WINDOW = (426, 191)
BUTTON = (75, 25)


def _first_outputs(seed):
    """The first two outputs of std::mt19937 seeded with `seed`."""
    state = [seed & 0xFFFFFFFF]
    for i in range(1, 399):
        prev = state[-1]
        state.append((1812433253 * (prev ^ (prev >> 30)) + i) & 0xFFFFFFFF)
    outputs = []
    for k in (0, 1):
        y = (state[k] & 0x80000000) | (state[k + 1] & 0x7FFFFFFF)
        y = state[k + 397] ^ (y >> 1) ^ (0x9908B0DF if y & 1 else 0)
        y ^= y >> 11
        y ^= (y << 7) & 0x9D2C5680
        y ^= (y << 15) & 0xEFC60000
        y ^= y >> 18
        outputs.append(y)
    return outputs


def _below(output, n):
    return (output * n) >> 32


def candidate(tick):
    """The (left, top) one attempt draws at this tick."""
    first, second = _first_outputs(tick)
    return _below(first, WINDOW[0] - BUTTON[0]), _below(second, WINDOW[1] - BUTTON[1])


def accepted(left, old_left):
    return abs(left - old_left) >= BUTTON[0]


def ticks():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1_000_000


def seeding_ticks(after, old_left, first, last):
    """The ticks in first..last whose draw is accepted from old_left and
    lands where No did: empty when no tick of the window explains it."""
    return [t for t in range(first, last + 1)
            if accepted(candidate(t)[0], old_left) and candidate(t) == (after.left, after.top)]
