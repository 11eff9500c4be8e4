#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Runs Debian's screen reader, Orca, for a test, as a user's session runs it.

    orca_session.py PREFS_DIR SPEECH_LOG DEBUG_LOG

Orca's own module runs in this process, so its command's refusal to start beside any
other process of the user named `orca` (other test suites may run one) does not apply.
Every utterance goes to SPEECH_LOG as it is spoken, one line each, with the time in
seconds since the epoch: "1766640000.123 SPEECH OUTPUT: 'text'". Orca's debug output goes
to DEBUG_LOG a line at a time (its command opens the file block-buffered). Orca's check
for a start that hangs allows for a loaded machine."""
import logging
import sys

from orca import debug

prefs, speech_log, debug_log = sys.argv[1:4]
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(debug_log, "w", buffering=1)


class Stamped(logging.Formatter):
    def format(self, record):
        return "%.3f %s" % (record.created, record.getMessage())


# Orca logs each utterance to its "speech" log for regression tests.
handler = logging.FileHandler(speech_log)
handler.setFormatter(Stamped())
logging.getLogger("speech").addHandler(handler)

from orca import orca, settings  # noqa: E402  (after the debug settings, which it reads)

# Orca aborts its own start when a step of it takes longer than this (10 s): on a loaded
# machine its first calls to the AT-SPI registry alone took longer.
settings.timeoutTime = 120

orca.getSettingsManager().activate(prefs, {})
sys.exit(orca.main())
