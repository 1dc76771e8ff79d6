#!/usr/bin/env bash
# Lists every place of the program's layers that compares texts without letter case, changes the
# letter case of a text, or builds SQL from a name by hand, outside the one mechanism of names in
# dblib/client/PxoUtils (the identifier writer QuoteIdentifierIfNeeded and its kin, and SameName, the
# one test of "this is the object"), and fails on a place that is not in the reviewed list, on an entry
# of the list without its reason, and on an entry that no longer matches any place. It reads the
# sources, not a build, so it runs in a moment. Run by CTest.
#
#   check-names.sh [SOURCE_DIR [REVIEWED_LIST]]
#
# The places, by kind:
#   nocase  a comparison that ignores letter case (Qt::CaseInsensitive, a case-insensitive pattern);
#   fold    a text put in upper or lower case (toUpper, toLower, AnsiUpperCase, ...);
#   sqlcase SQL text that compares a catalog name column in upper or lower case (upper(rdb$...));
#   quote   double quotes put around a text, or doubled, by hand;
#   splice  a name put into SQL text after the word that introduces it (from, table, on, gen_id(...)),
#           by "+" or by .arg(), other than through a writer (or a function of the file that only
#           returns a writer's result).
# REVIEWED_LIST lines: "path | a part of the line | why it stays" ("#" starts a comment). An entry
# covers every place in the file whose line holds the part; the part "*" covers the whole file, and a
# part "/pattern/" every line the pattern matches.
set -euo pipefail
ROOT=$(cd "${1:-$(dirname "$0")/..}" && pwd)
LIST=${2:-$ROOT/tools/names-reviewed.txt}

exec perl -e '
use strict;
use warnings;

my ($root, $list) = @ARGV;
my @layers = qw(platform dblib components foundation main editors app);
# The mechanism itself.
my %mechanism = map { $_ => 1 } qw(dblib/client/PxoUtils.cpp);
my $writer = qr/\b(?:QuoteIdentifierIfNeeded|QuoteIdentifierForDialect|QuoteTypedIdentifier|NameLiteral|QuotedLiteral)\b/;
# Words after which SQL text names an object or a column.
my $introducer = qr/(?:\b(?:table|view|procedure|trigger|domain|exception|sequence|generator|role|index|from|into|
    update|join|references|on|to|column|function|constraint|package)\s+|\bgen_id\s*\(\s*)/xi;

sub files {
    my ($dir) = @_;
    my @found;
    opendir(my $dh, "$root/$dir") or return ();
    for my $entry (sort readdir $dh) {
        next if $entry =~ /^\./;
        my $rel = "$dir/$entry";
        if (-d "$root/$rel") { push @found, files($rel); }
        elsif ($entry =~ /\.(?:cpp|h)$/) { push @found, $rel; }
    }
    closedir $dh;
    return @found;
}

# The file as tokens: ["code", text, line], ["str", content, line] (string and character literals,
# raw ones too, without their quotes); comments become one blank.
sub tokens {
    my ($text) = @_;
    my @out;
    my $line = 1;
    my $code = "";
    my $codeLine = 1;
    my $flush = sub { push @out, ["code", $code, $codeLine] if length $code; $code = ""; };
    my $n = length $text;
    my $i = 0;
    while ($i < $n) {
        my $c = substr($text, $i, 1);
        my $two = substr($text, $i, 2);
        if ($two eq "//") {
            my $end = index($text, "\n", $i);
            $end = $n if $end < 0;
            $code .= " "; $i = $end; next;
        }
        if ($two eq "/*") {
            my $end = index($text, "*/", $i + 2);
            $end = $n - 2 if $end < 0;
            my $skipped = substr($text, $i, $end + 2 - $i);
            my $breaks = ($skipped =~ tr/\n//);
            $line += $breaks; $code .= " " . ("\n" x $breaks); $i = $end + 2; next;
        }
        if ($c eq "R" && substr($text, $i + 1, 1) eq "\"" && ($i == 0 || substr($text, $i - 1, 1) !~ /\w/ ||
                substr($text, $i - 2, 2) =~ /^(?:u8|[uUL])$/)) {
            my $open = index($text, "(", $i + 2);
            my $delim = substr($text, $i + 2, $open - $i - 2);
            my $close = index($text, ")$delim\"", $open);
            my $content = substr($text, $open + 1, $close - $open - 1);
            $flush->();
            push @out, ["str", $content, $line];
            $line += ($content =~ tr/\n//);
            $codeLine = $line; $i = $close + length($delim) + 2; next;
        }
        if ($c eq "\"" || ($c eq "\x27" && !($i > 0 && substr($text, $i - 1, 1) =~ /[0-9A-Fa-f]/ &&
                substr($text, $i + 1, 1) =~ /[0-9A-Fa-f]/))) {
            my $j = $i + 1;
            while ($j < $n && substr($text, $j, 1) ne $c) { $j += substr($text, $j, 1) eq "\\" ? 2 : 1; }
            $flush->();
            push @out, ["str", substr($text, $i + 1, $j - $i - 1), $line];
            $codeLine = $line; $i = $j + 1; next;
        }
        $code .= $c;
        if ($c eq "\n") { $line++; }
        $i++;
    }
    $flush->();
    return @out;
}

# ---- the reviewed list ----
my @entries;
my @problems;
open(my $lh, "<", $list) or die "check-names: cannot read $list\n";
while (my $l = <$lh>) {
    chomp $l;
    next if $l =~ /^\s*(?:#|$)/;
    my @parts = map { s/^\s+|\s+$//gr } split /\s+\|\s+/, $l, 3;
    if (@parts < 3 || $parts[0] eq "" || $parts[1] eq "" || $parts[2] eq "") {
        push @problems, "entry without a file, a part of the line and a reason: $l";
        next;
    }
    push @entries, { file => $parts[0], part => $parts[1], why => $parts[2], used => 0, text => $l };
}
close $lh;

my %sources;  # path => [raw lines, tokens, code with literals emptied]
for my $rel (map { files($_) } @layers) {
    next if $mechanism{$rel};
    open(my $fh, "<", "$root/$rel") or die "check-names: cannot read $rel\n";
    local $/;
    my $text = <$fh>;
    close $fh;
    my @toks = tokens($text);
    my $code = join "", map { $_->[0] eq "code" ? $_->[1] : "\"\"" } @toks;
    $sources{$rel} = [[split /\n/, $text, -1], \@toks, $code];
}
# The program s other writers: functions and methods that only return a writer s result (named
# shortly in a file, or a context s own), wherever they are defined.
my %writers;
for my $rel (keys %sources) {
    my $code = $sources{$rel}[2];
    while ($code =~ /\b(\w+)\s*\([^;{}()]*\)\s*(?:const\s*)?\{\s*return\s+$writer\s*\(/g) { $writers{$1} = 1; }
}
my $writers = join "|", map { quotemeta } sort keys %writers;
my $anyWriter = qr/(?:$writer|\b(?:$writers))/;

my @sites;
my $files = 0;
for my $rel (sort keys %sources) {
    $files++;
    my @raw = @{$sources{$rel}[0]};
    my @toks = @{$sources{$rel}[1]};
    my $code = $sources{$rel}[2];
    my %found;  # "line kind" => 1
    my $add = sub { my ($line, $kind) = @_; $found{"$line $kind"} = 1; };
    # Names already written: variables the file sets to a writer s result.
    my %written;
    while ($code =~ /\b(\w+)\s*=\s*(?:[\w.]+(?:\.|->))?$anyWriter\s*\(/g) { $written{$1} = 1; }
    my $isWriter = sub {
        my ($expr) = @_;
        return 1 if $expr =~ /^\s*(?:[\w.]+(?:\.|->))?$anyWriter\s*\(/;
        return $expr =~ /^\s*(\w+)\s*(?:[+,;)]|$)/ && $written{$1};
    };

    for my $k (0 .. $#toks) {
        my ($type, $body, $line) = @{$toks[$k]};
        if ($type eq "code") {
            my $at = $line;
            for my $piece (split /\n/, $body, -1) {
                $add->($at, "nocase") if $piece =~ /Qt::CaseInsensitive|CaseInsensitiveOption|\bloCaseInsensitive\b(?!\s*=)/;
                $add->($at, "fold") if $piece =~ /\.(?:toUpper|toLower|toCaseFolded)\s*\(|\bAnsi(?:Upper|Lower)Case\s*\(/;
                $at++;
            }
            next;
        }
        # A literal: SQL comparing catalog names in another letter case.
        if ($body =~ /\b(?:upper|lower)\s*\(\s*(?:trim\s*\(\s*)?(?:\w+\.)?(?:rdb|mon|sec)\$/i) {
            my $before = substr($body, 0, $-[0]);
            $add->($line + ($before =~ tr/\n//), "sqlcase");
        }
        my $prev = $k > 0 && $toks[$k - 1][0] eq "code" ? $toks[$k - 1][1] : "";
        my $next = $k < $#toks && $toks[$k + 1][0] eq "code" ? $toks[$k + 1][1] : "";
        my $endLine = $line + ($body =~ tr/\n//);
        # Double quotes put around a text or doubled by hand.
        if ($body =~ /^(?:\\")+$/ || $body eq "\"") {
            $add->($line, "quote") if $next =~ /^\s*\+/ || $prev =~ /\+\s*$/ || $prev =~ /replace\s*\([^()]*,\s*$/;
        } elsif (($body =~ /\\"$/ && $next =~ /^\s*\+/) || ($body =~ /^\\"/ && $prev =~ /\+\s*$/)) {
            $add->($body =~ /\\"$/ ? $endLine : $line, "quote");
        }
        # A name after the word that introduces it, by "+".
        if ($body =~ /$introducer$/ && $next =~ /^\s*\+\s*(.*)$/s) {
            my $expr = $1;
            if ($expr eq "" && $k + 1 < $#toks) { $expr = "\"" ; }  # a literal follows
            $add->($endLine, "splice") unless $expr =~ /^"/ || $isWriter->($expr) || $expr =~ /^QString::number\s*\(/;
        }
    }

    # A name after the word that introduces it, by .arg(): in one statement, a literal with "%n" in
    # such a place and an argument that is no writer s result, no literal and no number.
    my @statement;
    my $flushStatement = sub {
        my $sql = join "", map { $_->[0] eq "str" ? "\"" . $_->[1] . "\"" : $_->[1] } @statement;
        my ($placed) = grep { $_->[0] eq "str" && $_->[1] =~ /${introducer}%\d/ } @statement;
        if ($placed) {
            # The placeholders .arg() fills, lowest first, and those that stand where a name goes.
            my (%numbers, %naming);
            $numbers{$1} = 1 while $placed->[1] =~ /%(\d+)/g;
            $naming{$1} = 1 while $placed->[1] =~ /${introducer}%(\d+)/g;
            my @free = sort { $a <=> $b } keys %numbers;
            while ($sql =~ /\.arg(\((?:[^()"]++|"(?:[^"\\]|\\.)*"|(?1))*\))/g) {
                my $args = substr($1, 1, -1);
                my @args;
                my $depth = 0; my $cur = ""; my $inStr = 0;
                for my $ch (split //, $args) {
                    if ($inStr) { $cur .= $ch; $inStr = 0 if $ch eq "\"" && $cur !~ /\\"$/; next; }
                    if ($ch eq "\"") { $inStr = 1; }
                    elsif ($ch =~ /[(\[{]/) { $depth++; }
                    elsif ($ch =~ /[)\]}]/) { $depth--; }
                    elsif ($ch eq "," && $depth == 0) { push @args, $cur; $cur = ""; next; }
                    $cur .= $ch;
                }
                push @args, $cur;
                # One number argument (.arg(n, width)) fills one place.
                @args = ($args[0]) if @args > 1 && $args[1] =~ /^\s*-?\d+\s*$/;
                for my $arg (@args) {
                    my $place = shift @free;
                    next unless defined $place && $naming{$place};
                    next if $arg =~ /"/ || $isWriter->($arg) ||
                        $arg =~ /^\s*(?:QString::number\s*\(|QLatin1String\s*\(|QChar::fromLatin1\s*\(|[0-9]+\s*$|QString\(\)\s*$)/;
                    my $body = $placed->[1];
                    $body =~ /${introducer}%\d/;
                    $add->($placed->[2] + (substr($body, 0, $-[0]) =~ tr/\n//), "splice");
                    last;
                }
            }
        }
        @statement = ();
    };
    for my $t (@toks) {
        if ($t->[0] eq "code" && $t->[1] =~ /[;{}]/) {
            my @parts = split /([;{}])/, $t->[1];
            my $at = $t->[2];
            for my $p (@parts) {
                if ($p =~ /^[;{}]$/) { $flushStatement->(); next; }
                push @statement, ["code", $p, $at];
                $at += ($p =~ tr/\n//);
            }
        } else {
            push @statement, $t;
        }
    }
    $flushStatement->();

    for my $key (sort { ($a =~ /^(\d+)/)[0] <=> ($b =~ /^(\d+)/)[0] || $a cmp $b } keys %found) {
        my ($line, $kind) = split / /, $key;
        my $source = $raw[$line - 1] // "";
        push @sites, { file => $rel, line => $line, kind => $kind, source => $source };
    }
}

my @new;
for my $s (@sites) {
    my $hit = 0;
    for my $e (@entries) {
        next unless $e->{file} eq $s->{file};
        my $part = $e->{part};
        if ($part =~ m{^/(.+)/$}) { my $re = $1; next unless $s->{source} =~ /$re/; }
        elsif ($part ne "*") { next unless index($s->{source}, $part) >= 0; }
        $e->{used} = 1;
        $hit = 1;
    }
    push @new, $s unless $hit;
}
for my $s (@new) {
    (my $shown = $s->{source}) =~ s/^\s+//;
    push @problems, "$s->{file}:$s->{line}: $s->{kind}: $shown";
}
for my $e (@entries) { push @problems, "reviewed entry matches no place: $e->{text}" unless $e->{used}; }
my %kinds;
$kinds{$_->{kind}}++ for @sites;
my $summary = join ", ", map { "$_ $kinds{$_}" } sort keys %kinds;
if (@problems) {
    print STDERR "check-names: $_\n" for @problems;
    print STDERR "check-names: " . scalar(@new) . " of " . scalar(@sites) . " places outside the one mechanism of names are not in the reviewed list ($list); go through SameName and QuoteIdentifierIfNeeded, or review the place there with its reason\n";
    exit 1;
}
print "check-names: $files files, " . scalar(@sites) . " places outside the one mechanism of names ($summary), all " . scalar(@entries) . " reviewed entries in use\n";
' "$ROOT" "$LIST"
