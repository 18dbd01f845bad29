# Sourced by install-deps and build. A slow step's own output (apt-get's,
# the compiler's) goes to a log file, so that the terminal keeps one line per
# step; the log's last lines come to the terminal only when the step fails.

# The log file NAME.log in the project's build/, or in the temp folder where
# build/ cannot be made; it starts empty.
log_file()
{
    log_dir="$(cd "$(dirname "$0")/.." && pwd)/build"
    mkdir -p "$log_dir" 2>/dev/null && [ -w "$log_dir" ] || log_dir="${TMPDIR:-/tmp}"
    : >"$log_dir/$1.log"
    echo "$log_dir/$1.log"
}

# logged_step STEP LOG WHAT COMMAND...: one line "STEP: WHAT (output in LOG) ...",
# ended by the time taken, or on failure by the log's tail; returns COMMAND's status.
logged_step()
{
    step=$1 log=$2
    printf '%s: %s (output in %s) ...' "$step" "$3" "$log"
    shift 3
    started=$(date +%s)
    if "$@" >>"$log" 2>&1; then
        echo " done in $(($(date +%s) - started)) s"
        return 0
    else
        status=$?
    fi
    echo " failed"
    {
        # A long compiler message can push its first line out of the tail.
        first_error="$(grep -m 1 -E '(^E: |error:|CMake Error)' "$log" || true)"
        if [ -n "$first_error" ] && ! tail -n 30 "$log" | grep -qxF -- "$first_error"; then
            echo "$step: the first error:"
            echo "$first_error"
        fi
        echo "$step: the last 30 lines of $log:"
        tail -n 30 "$log"
        echo "$step: failed; the whole output is in $log"
    } >&2
    return "$status"
}
