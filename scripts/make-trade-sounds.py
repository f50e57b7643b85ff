#!/usr/bin/env python3
"""Makes the trade windows' sounds (resources/sound/<name>.wav): short tones, one pattern per
event so each is told apart by ear, 16-bit mono at 22050 Hz, each under a second. Pure Python
(wave), and the output is the same at every run."""

import math
import os
import struct
import wave

RATE = 22050
VOLUME = 0.35 * 32767
FADE = 0.008  # seconds of fade in and out of each note, so no note clicks

# Each sound: its notes as (frequency in Hz, seconds); a frequency of 0 is a rest.
SOUNDS = {
    # A position opened: a rising pair.
    "deal_build.wav": [(660, 0.09), (0, 0.02), (880, 0.14)],
    # A position closed: a falling pair.
    "deal_close.wav": [(880, 0.09), (0, 0.02), (660, 0.14)],
    # A pending order's answer: one even note.
    "pending_order.wav": [(740, 0.16)],
    # Stop-loss / take-profit set: three quick high notes.
    "pl_set.wav": [(990, 0.06), (0, 0.03), (990, 0.06), (0, 0.03), (1175, 0.08)],
    # The margin warning: low, repeated and longer.
    "margin_warn.wav": [(440, 0.15), (0, 0.06), (440, 0.15), (0, 0.06), (349, 0.25)],
}


def note_samples(frequency, seconds):
    count = int(RATE * seconds)
    fade = int(RATE * FADE)
    samples = []
    for i in range(count):
        if frequency == 0:
            samples.append(0)
            continue
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        # A little of the octave above makes it less bare than a pure sine.
        phase = 2 * math.pi * frequency * i / RATE
        value = math.sin(phase) * 0.85 + math.sin(2 * phase) * 0.15
        samples.append(int(round(VOLUME * envelope * value)))
    return samples


def write_sound(path, notes):
    samples = [s for frequency, seconds in notes for s in note_samples(frequency, seconds)]
    assert len(samples) < RATE, path + " is a second or longer"
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sound")
    os.makedirs(folder, exist_ok=True)
    for name, notes in SOUNDS.items():
        write_sound(os.path.join(folder, name), notes)
        print(os.path.normpath(os.path.join(folder, name)))


if __name__ == "__main__":
    main()
