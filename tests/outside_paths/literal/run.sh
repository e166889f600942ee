#!/usr/bin/env bash
# Planted: a scratch path in a script.
log=/tmp/survey/run.log
