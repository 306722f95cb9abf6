# Services the test suite talks to; sourced by scripts/test.
# Each start_* exports what the tests need to find its service.

# Two headless offices with profiles of their own: one with an English user
# interface (the default for tests: QUARVEL_UNO_PIPE, QUARVEL_UNO_PROFILE),
# one with a German one (QUARVEL_TEST_UNO_PIPE_DE, QUARVEL_TEST_UNO_PROFILE_DE).
# The office picks its user-interface language from Linguistic/General/UILocale
# and overwrites ooLocale with what it chose; ooLocale alone is reset to the
# system's language. The locale setting (separators in formulas and numbers)
# follows the same language, as on a desktop of that language.
_office_profile() {  # folder locale
  mkdir -p "$1/user"
  cat >"$1/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>$2</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$2</value></prop></item>
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="UILocale" oor:op="fuse"><value>$2</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU
}

_office_start() {  # profile pipe -> pid of the office's process group
  setsid /usr/lib/libreoffice/program/soffice "-env:UserInstallation=file://$1" \
    "--accept=pipe,name=$2;urp;" --headless --norestore --nologo --nodefault \
    >"$1.log" 2>&1 </dev/null &
  echo $!
}

_office_wait() {  # pipe seconds
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, time, uno
pipe, limit = sys.argv[1], float(sys.argv[2])
resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
    "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
end = time.time() + limit
while True:
    try:
        resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        sys.exit(0)
    except Exception:
        if time.time() > end:
            sys.exit("office on pipe %s does not answer within %s s" % (pipe, limit))
        time.sleep(0.2)
PY
}

start_offices() {
  _office_dir=$(mktemp -d /tmp/quarvel-office.XXXXXX)
  _office_profile "$_office_dir/en" en-US
  _office_profile "$_office_dir/de" de-DE
  # Named after the folder, not the shell: a shell's number comes round again.
  local tag=${_office_dir##*.}
  export QUARVEL_UNO_PIPE="quarvel-test-en-$tag" QUARVEL_UNO_PROFILE="$_office_dir/en"
  export QUARVEL_TEST_UNO_PIPE_DE="quarvel-test-de-$tag" QUARVEL_TEST_UNO_PROFILE_DE="$_office_dir/de"
  export QUARVEL_TEST_OFFICE_DIR="$_office_dir"
  _office_pid_en=$(_office_start "$QUARVEL_UNO_PROFILE" "$QUARVEL_UNO_PIPE")
  _office_pid_de=$(_office_start "$QUARVEL_TEST_UNO_PROFILE_DE" "$QUARVEL_TEST_UNO_PIPE_DE")
  # A first start on a new profile is slow on a busy machine.
  _office_wait "$QUARVEL_UNO_PIPE" 300
  _office_wait "$QUARVEL_TEST_UNO_PIPE_DE" 300
}

# Process groups of every office on the test profiles: the two started here
# and any that a test started there after one of them had gone. Found by the
# profile, never by a saved number: a freed number may be another's by now.
_office_groups() {
  local pid
  [ -n "${_office_dir:-}" ] || return 0
  for pid in $(pgrep -f -- "UserInstallation=file://$_office_dir/" 2>/dev/null); do
    ps -o pgid= -p "$pid" 2>/dev/null | tr -d ' '
  done | sort -u
}

stop_offices() {
  local pid ui var groups
  groups=$(_office_groups)
  for ui in en de; do
    var=_office_pid_$ui pid=${!var:-}
    if [ -n "$pid" ] && ! grep -qx -- "$pid" <<<"$groups"; then
      echo "services.sh: the $ui test office (process group $pid) ended before the tests did; its log:" >&2
      tail -n 20 "$_office_dir/$ui.log" >&2 2>/dev/null || true
    fi
  done
  for pid in $groups; do
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
  sleep 1
  for pid in $(_office_groups); do
    kill -KILL -- "-$pid" 2>/dev/null || true
  done
  [ -n "${_office_dir:-}" ] && rm -rf "$_office_dir"
  _office_pid_en= _office_pid_de= _office_dir=
}

# A private CUPS scheduler as root (cups-pdf only runs under a root cupsd):
# folders and socket in a temp folder, no network port, four cups-pdf queues
# and a raw one without a PPD (quarvel_raw, to nothing; its documents stay in
# the spool folder). cups-pdf reads its
# settings from /etc/cups/cups-pdf-NAME.conf for a device URI cups-pdf:/NAME,
# so NAME carries this shell's pid.
# Exports CUPS_SERVER and QUARVEL_TEST_PRINT_OUT (one output folder a queue).
start_cups() {
  [ "$(id -u)" -eq 0 ] || { echo "start_cups: needs root (cups-pdf)" >&2; return 1; }
  _cups_dir=$(mktemp -d /tmp/quarvel-cups.XXXXXX)
  chmod 755 "$_cups_dir"
  mkdir -p "$_cups_dir/root/ppd" "$_cups_dir/spool/tmp" "$_cups_dir/cache" \
    "$_cups_dir/state" "$_cups_dir/log" "$_cups_dir/out"
  cat >"$_cups_dir/root/cupsd.conf" <<CONF
Listen $_cups_dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$_cups_dir/root/cups-files.conf" <<CONF
ServerRoot $_cups_dir/root
RequestRoot $_cups_dir/spool
TempDir $_cups_dir/spool/tmp
CacheDir $_cups_dir/cache
StateDir $_cups_dir/state
AccessLog $_cups_dir/log/access_log
ErrorLog $_cups_dir/log/error_log
PageLog $_cups_dir/log/page_log
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
CONF
  /usr/sbin/cupsd -f -c "$_cups_dir/root/cupsd.conf" -s "$_cups_dir/root/cups-files.conf" \
    </dev/null >/dev/null 2>&1 &
  _cups_pid=$!
  export CUPS_SERVER="$_cups_dir/cups.sock" QUARVEL_TEST_PRINT_OUT="$_cups_dir/out"
  local i
  for i in $(seq 600); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.1
  done
  local here ppd q
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  _cups_confs=()
  for q in quarvel_pdf quarvel_trays quarvel_trays_1200 quarvel_vorgaben quarvel_raw; do
    case $q in
      quarvel_pdf) ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ;;
      quarvel_trays) ppd=$here/tests/print/quarvel_trays.ppd ;;
      quarvel_trays_1200) ppd=$here/tests/print/quarvel_trays_1200.ppd ;;
      quarvel_vorgaben) ppd=$here/tests/print/quarvel_vorgaben.ppd ;;
      quarvel_raw) ppd= ;;  # no PPD: described by its IPP attributes
    esac
    mkdir -p "$_cups_dir/out/$q"
    printf 'Out %s\nAnonDirName %s\nLabel 2\n' "$_cups_dir/out/$q" "$_cups_dir/out/$q" \
      >"/etc/cups/cups-pdf-${q}_$$.conf"
    _cups_confs+=("/etc/cups/cups-pdf-${q}_$$.conf")
    # pdftocairo keeps the text of the pages searchable through cups-pdf's
    # PostScript step (Ghostscript's renderer turns it into Type 3 glyphs).
    if [ -n "$ppd" ]; then
      lpadmin -p "$q" -E -v "cups-pdf:/${q}_$$" -P "$ppd" \
        -o pdftops-renderer-default=pdftocairo 2>/dev/null
    else
      # cups-pdf takes only PostScript: the raw queue prints to nothing and
      # its documents stay in the spool folder as they came (PreserveJobFiles).
      lpadmin -p "$q" -E -v file:/dev/null 2>/dev/null
    fi
  done
  lpadmin -d quarvel_pdf
}

stop_cups() {
  [ -n "${_cups_pid:-}" ] && { kill -TERM "$_cups_pid" 2>/dev/null; wait "$_cups_pid" 2>/dev/null; }
  local f
  for f in "${_cups_confs[@]:-}"; do [ -n "$f" ] && rm -f "$f"; done
  [ -n "${_cups_dir:-}" ] && rm -rf "$_cups_dir"
  _cups_pid= _cups_dir= _cups_confs=()
}

start_services() {
  start_offices
  start_cups
}

stop_services() {
  stop_cups
  stop_offices
}
